// The environment reset: which sections go, which stay, that the store is on
// disk before the end, and that Cancel changes nothing.
#include "analyzer/shell/EnvironmentReset.h"
#include "common/SettingsStore.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include <QFile>
#include <QSettings>
#include <QtTest>

using namespace quilvo;
using namespace quilvo::test;

namespace {

// The last two, NotExt and CSVList, are the ones a reset keeps; all the others must go.
const QStringList kAllSections{
    QStringLiteral("Settings"),   QStringLiteral("FieldItem"),  QStringLiteral("ColWidth"),
    QStringLiteral("ColWidth2"),  QStringLiteral("PrivateIP"),  QStringLiteral("IPaddress"),
    QStringLiteral("Syukei"),     QStringLiteral("TargetURL"),  QStringLiteral("TargetURL2"),
    QStringLiteral("TargetURL3"), QStringLiteral("TargetURL4"), QStringLiteral("TargetURL0"),
    QStringLiteral("NotExt"),     QStringLiteral("CSVList"),
};
const QString kKey = QStringLiteral("Probe");

// One stored value in every section, on disk.
struct Filled {
    TestEnvironment env;
    ScriptedPrompt prompt;
    SettingsStore store{kAnalyzerApplication};
    // Each value is its own section's name, so a value read back also shows where it came from.
    // Sync puts everything on disk before a test reads the file.
    Filled()
    {
        for (const QString &section : kAllSections)
            store.Write(section, kKey, section);
        store.Sync();
    }
    // The sections as the file on disk holds them (not the process's cache).
    QString FileText() const
    {
        // This QSettings object only supplies the path; the file itself is read as plain text.
        QFile file(
            QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quilvo"), kAnalyzerApplication)
                .fileName());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

// The brackets make the match exact: "[TargetURL]" is not found in "[TargetURL2]", nor
// "[ColWidth]" in "[ColWidth2]".
bool OnDisk(const QString &fileText, const QString &section)
{
    return fileText.contains(QLatin1Char('[') + section + QLatin1Char(']'));
}

} // namespace

// The end of the program is passed in as a callback, so the tests can count it and look at the
// disk at that moment.
class TestEnvironmentReset : public QObject {
    Q_OBJECT
private slots:
    void question();
    void sections_data();
    void sections();
    void cancelChangesNothing();
};

void TestEnvironmentReset::question()
{
    Filled f;
    // Cancel is enough here, since only the wording, icon and buttons of the single question are
    // checked.
    f.prompt.messageAnswers.enqueue(MsgResult::Cancel);
    ResetEnvironment(f.store, [] {});
    QCOMPARE(f.prompt.messages.size(), 1);
    const AskedMessage &message = f.prompt.messages.first();
    QCOMPARE(message.title, QStringLiteral("環境設定初期化"));
    QCOMPARE(message.text, QStringLiteral("環境設定ﾃﾞｰﾀ（ﾚｼﾞｽﾄﾘ）を削除し、ｱﾌﾟﾘｹｰｼｮﾝを終了します。"));
    QCOMPARE(message.icon, MsgIcon::Question);
    QCOMPARE(message.buttons, MsgButtons::OkCancel);
}

void TestEnvironmentReset::sections_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("kept");
    for (const QString &section : kAllSections) {
        const bool kept = section == QLatin1String("NotExt") || section == QLatin1String("CSVList");
        QTest::newRow(qPrintable(section)) << section << kept;
    }
}

// Every row resets a newly filled store and looks at one section, first on disk during the end
// callback, then through the store.
void TestEnvironmentReset::sections()
{
    QFETCH(QString, section);
    QFETCH(bool, kept);
    Filled f;
    f.prompt.messageAnswers.enqueue(MsgResult::Ok);
    int ends = 0;
    // Starts as true, so a section that should go fails the check unless the callback has really
    // seen the file without it.
    bool onDiskAtEnd = true;
    // Runs inside ResetEnvironment, so it sees the file as it is when the program would end; a
    // store written later would still show the old sections.
    const bool reset = ResetEnvironment(f.store, [&] {
        ++ends;
        onDiskAtEnd = OnDisk(f.FileText(), section);
    });
    QVERIFY(reset);
    QCOMPARE(ends, 1);
    // The end comes after the store is written: the file already shows the change.
    QCOMPARE(onDiskAtEnd, kept);
    // A removed value reads back as an empty string.
    QCOMPARE(f.store.Read(section, kKey), kept ? section : QString());
}

void TestEnvironmentReset::cancelChangesNothing()
{
    Filled f;
    f.prompt.messageAnswers.enqueue(MsgResult::Cancel);
    // Taken after the fill has been synced. The whole text is compared at the end, so even a
    // rewrite that only reorders the sections would show.
    const QString before = f.FileText();
    int ends = 0;
    QVERIFY(!ResetEnvironment(f.store, [&] { ++ends; }));
    QCOMPARE(ends, 0);
    for (const QString &section : kAllSections)
        QCOMPARE(f.store.Read(section, kKey), section);
    QCOMPARE(f.FileText(), before);
}

QTEST_GUILESS_MAIN(TestEnvironmentReset)
#include "tst_EnvironmentReset.moc"
