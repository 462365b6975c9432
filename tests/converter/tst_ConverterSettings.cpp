// Settings, their check, autostart and the single instance.
#include "common/AutoStart.h"
#include "common/SettingsStore.h"
#include "common/SingleInstance.h"
#include "converter/AutoRun.h"
#include "converter/ChkConf.h"
#include "converter/ConverterInstance.h"
#include "converter/ConverterSettings.h"
#include "converter/IisEnvironment.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace quilvo;

// Exercises loading, storing and checking of the converter's settings, the autostart entry and the
// refusal of a second instance. Before each test init() empties the Settings section, rebuilds the
// directories under one temporary environment and points m_iis at them, so a test may damage
// either. The ChkConf tests start from soundEntries(), change the fields they are about, and judge
// the result, the settings object filled in and the messages held by a ScriptedPrompt. Tests of
// stored values go through SettingsStore objects opened for the same application name, which
// therefore share their content.
class ConverterSettingsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and again before every data row, so rows of
    // checkFailures() do not affect one another.
    void init();
    void defaults();
    void storedAsTextRoundTrip();
    void checkFailures_data();
    void checkFailures();
    void checkCreatesDirectories();
    void directoryThatCannotBeMade();
    void autoRunWrittenAndRemoved();
    void autoStartEntryQuoting_data();
    void autoStartEntryQuoting();
    void secondInstanceRefused();

private:
    // Appends name without adding a separator, so it relies on m_env.dir() ending in one. Native
    // separators keep the text comparable with the locations in the settings.
    QString path(const QString &name) const { return QDir::toNativeSeparators(m_env.dir() + name); }
    ConfEntries soundEntries() const;

    // One environment serves the whole test object; whatever a test leaves in it stays until
    // init() removes it.
    test::TestEnvironment m_env;
    IisEnvironment m_iis;
};

void ConverterSettingsTest::init()
{
    // Without this, values stored by storedAsTextRoundTrip() would still be there for defaults()
    // and for the emptiness check at the end of checkFailures().
    SettingsStore store(kConverterApplication);
    store.Delete(QStringLiteral("Settings"));
    QVERIFY(store.Sync());
    // Includes directories that ChkConf() or SetAutoRun() create during a test, since those tests
    // must start without them.
    for (const char *dir : {"iis", "logs", "tools", "new logs", "out", "blocker", "autostart"})
        QDir(m_env.dir() + QString::fromLatin1(dir)).removeRecursively();
    // directoryThatCannotBeMade() makes blocker a plain file, which removeRecursively() above does
    // not delete. A missing file is no problem, as the return value is ignored.
    QFile::remove(m_env.dir() + QStringLiteral("blocker"));
    QDir().mkpath(m_env.dir() + QStringLiteral("iis"));
    QDir().mkpath(m_env.dir() + QStringLiteral("logs"));
    QDir().mkpath(m_env.dir() + QStringLiteral("tools"));
    // Empty files are enough, because the check looks for convlog.exe and these tests do not run
    // it. The logs directory gets none on purpose: one row of checkFailures_data() names it as the
    // place of convlog.exe.
    for (const char *dir : {"iis", "tools"}) {
        QFile convlog(m_env.dir() + QString::fromLatin1(dir) + QStringLiteral("/convlog.exe"));
        QVERIFY(convlog.open(QIODevice::WriteOnly));
    }
    // Starts from a fresh value so that a path cleared by an earlier checkFailures() row does not
    // carry over.
    m_iis = IisEnvironment{};
    m_iis.iisVersion = 5;
    m_iis.iisInstallDir = path(QStringLiteral("iis"));
    m_iis.iisLogDir = path(QStringLiteral("logs"));
}

// Entries that ChkConf() accepts together with the m_iis from init(). The three location choices
// keep their initial values, which stand for the IIS locations, so a test need only set the part
// it wants to differ.
ConfEntries ConverterSettingsTest::soundEntries() const
{
    ConfEntries entries;
    entries.verType = VerType::Iis4;
    entries.selectedType = 2;
    entries.timeText = QStringLiteral("3:00");
    return entries;
}

// Relies on init() having emptied the section: Load() finds no keys and must supply every value
// itself, with -1 for no conversion type and 3:00 as the time.
void ConverterSettingsTest::defaults()
{
    const ConverterSettings s = ConverterSettings::Load(SettingsStore(kConverterApplication));
    QCOMPARE(s.convTyp, -1);
    QCOMPARE(s.logLocTp, LocationChoice::Default);
    QCOMPARE(s.convLocTp, LocationChoice::Default);
    QCOMPARE(s.exeLocTp, LocationChoice::Default);
    QCOMPARE(s.convTimTp, Timing::Never);
    QCOMPARE(s.convTime, QTime(3, 0));
    QVERIFY(s.logLocate.isEmpty() && s.convLocate.isEmpty() && s.exeLocate.isEmpty());
    QCOMPARE(s.startTp, false);
}

// Checks the stored text first and then the loaded values, so a change of format is noticed even
// if Store() and Load() still agree with each other. convLocTp and exeLocTp are left at their
// defaults to show that a default survives beside specified neighbours.
void ConverterSettingsTest::storedAsTextRoundTrip()
{
    ConverterSettings s;
    s.convTyp = 5;
    s.logLocTp = LocationChoice::Specified;
    s.logLocate = QStringLiteral("/srv/logs");
    s.convLocate = QStringLiteral("/srv/logs/convlog");
    s.convTimTp = Timing::NextDay;
    s.convTime = QTime(9, 30, 15);
    s.exeLocate = QStringLiteral("/opt/iis");
    s.startTp = true;
    SettingsStore store(kConverterApplication);
    QVERIFY(s.Store(store));

    // A second store object shows that the values are visible outside the one that wrote them. The
    // time is kept without a leading zero, so 09:30:15 reads "9:30:15".
    const SettingsStore reread(kConverterApplication);
    QCOMPARE(reread.Read(QStringLiteral("Settings"), QStringLiteral("convtime")), QStringLiteral("9:30:15"));
    QCOMPARE(reread.Read(QStringLiteral("Settings"), QStringLiteral("convtyp")), QStringLiteral("5"));
    QCOMPARE(reread.Read(QStringLiteral("Settings"), QStringLiteral("starttp")), QStringLiteral("1"));
    const ConverterSettings back = ConverterSettings::Load(reread);
    QCOMPARE(back.convTyp, 5);
    QCOMPARE(back.logLocTp, LocationChoice::Specified);
    QCOMPARE(back.logLocate, s.logLocate);
    QCOMPARE(back.convLocTp, LocationChoice::Default);
    QCOMPARE(back.convLocate, s.convLocate);
    QCOMPARE(back.convTimTp, Timing::NextDay);
    QCOMPARE(back.convTime, s.convTime);
    QCOMPARE(back.exeLocate, s.exeLocate);
    QCOMPARE(back.startTp, true);

    // Text that is no time must give the default 3:00, not an invalid QTime and not the 9:30:15
    // stored before.
    store.Write(QStringLiteral("Settings"), QStringLiteral("convtime"), QStringLiteral("not a time"));
    QCOMPARE(ConverterSettings::Load(store).convTime, QTime(3, 0));
}

// Each row breaks one thing in otherwise sound entries. Choices, version and fix are passed as int
// and cast back in checkFailures(), and the values of a row must follow the order of the columns.
// committedType is what settings.convTyp must hold after the failure: -1 if the type itself was
// refused, else the selected type.
void ConverterSettingsTest::checkFailures_data()
{
    QTest::addColumn<int>("verType");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("logChoice");
    QTest::addColumn<QString>("logText");
    QTest::addColumn<int>("outputChoice");
    QTest::addColumn<QString>("outputText");
    QTest::addColumn<int>("exeChoice");
    QTest::addColumn<QString>("exeText");
    QTest::addColumn<QString>("iisMissing"); // "logs" or "install": what the IIS settings lack
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fix");
    QTest::addColumn<int>("committedType");

    const QString unset = QStringLiteral("未設定");
    const QString notFound = QStringLiteral("convlog.exe 未検出");
    QTest::newRow("no type") << 1 << -1 << 0 << "" << 0 << "" << 0 << "" << "" << unset << "ｺﾝﾊﾞｰﾄ内容が未設定です。"
                             << int(ConfFix::FocusTypeList) << -1;
    // Type 6 exists in the IIS4 list but not in the IIS3 list, which ends at 5. The expected -1
    // shows that the type is checked before it is taken over.
    QTest::newRow("type beyond iis3 list") << 0 << 6 << 0 << "" << 0 << "" << 0 << "" << "" << unset
                                           << "ｺﾝﾊﾞｰﾄ内容が未設定です。" << int(ConfFix::FocusTypeList) << -1;
    // The choice is the IIS location, so the "typed" text in the other field must not fill in for
    // the missing directory.
    QTest::newRow("iis has no log directory") << 1 << 2 << 0 << "typed" << 0 << "" << 0 << "" << "logs" << unset
                                              << "ﾛｸﾞﾌｧｲﾙの場所が未設定です。" << int(ConfFix::SelectLogSpecified) << 2;
    // Two blanks count as no location at all.
    QTest::newRow("log location blank") << 1 << 2 << 1 << "  " << 0 << "" << 0 << "" << "" << unset
                                        << "ﾛｸﾞﾌｧｲﾙの場所が未設定です。" << int(ConfFix::SelectLogSpecified) << 2;
    QTest::newRow("output blank") << 1 << 3 << 0 << "" << 1 << "" << 0 << "" << "" << unset << "ｺﾝﾊﾞｰﾄ出力先が未設定です。"
                                  << int(ConfFix::SelectOutputSpecified) << 3;
    QTest::newRow("iis has no install path") << 1 << 2 << 0 << "" << 0 << "" << 0 << "" << "install" << unset
                                             << "convlog.exe の場所が未設定です。" << int(ConfFix::SelectExeSpecified) << 2;
    QTest::newRow("convlog location blank") << 1 << 2 << 0 << "" << 0 << "" << 1 << "" << "" << unset
                                            << "convlog.exe の場所が未設定です。" << int(ConfFix::SelectExeSpecified) << 2;
    // The install path is still set here and just the file is gone, which gives the other title:
    // not found instead of not set.
    QTest::newRow("no convlog in iis") << 1 << 2 << 0 << "" << 0 << "" << 0 << "" << "convlog" << notFound
                                       << "convlog.exe が見つかりません。" << int(ConfFix::SelectExeSpecified) << 2;
    // "logs" becomes an existing directory without convlog.exe. As a location is already
    // specified, the expected fix goes to its text field instead of selecting the choice.
    QTest::newRow("no convlog where specified") << 1 << 2 << 0 << "" << 0 << "" << 1 << "logs" << "" << notFound
                                                << "convlog.exe が見つかりません。" << int(ConfFix::FocusExeText) << 2;
}

// Applies one row: damages m_iis or the files, overlays the row on soundEntries(), runs ChkConf()
// and compares the message, the fix and what was kept in settings.
void ConverterSettingsTest::checkFailures()
{
    QFETCH(int, verType);
    QFETCH(int, type);
    QFETCH(int, logChoice);
    QFETCH(QString, logText);
    QFETCH(int, outputChoice);
    QFETCH(QString, outputText);
    QFETCH(int, exeChoice);
    QFETCH(QString, exeText);
    QFETCH(QString, iisMissing);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, fix);
    QFETCH(int, committedType);

    if (iisMissing == QLatin1String("logs"))
        m_iis.iisLogDir.clear();
    if (iisMissing == QLatin1String("install"))
        m_iis.iisInstallDir.clear();
    if (iisMissing == QLatin1String("convlog"))
        QVERIFY(QFile::remove(m_env.dir() + QStringLiteral("iis/convlog.exe")));
    ConfEntries entries = soundEntries();
    entries.verType = VerType(verType);
    entries.selectedType = type;
    entries.logChoice = LocationChoice(logChoice);
    entries.logText = logText;
    entries.outputChoice = LocationChoice(outputChoice);
    entries.outputText = outputText;
    entries.exeChoice = LocationChoice(exeChoice);
    // Empty text has to stay empty, because path() would turn it into the environment's own
    // directory and the blank case would no longer be tested.
    entries.exeText = exeText.isEmpty() ? exeText : path(exeText);

    test::ScriptedPrompt prompt;
    ConverterSettings settings;
    const ChkConfResult result = ChkConf(entries, m_iis, settings);
    QVERIFY(!result.ok);
    QCOMPARE(int(result.fix), fix);
    // Exactly one message means the check stops at its first failure.
    QCOMPARE(prompt.messages.size(), 1);
    QCOMPARE(prompt.messages[0].title, title);
    QCOMPARE(prompt.messages[0].text, text);
    QCOMPARE(prompt.messages[0].icon, MsgIcon::Stop);
    QCOMPARE(prompt.messages[0].buttons, MsgButtons::Ok);
    // Steps passed before the failure are kept in memory, never in the store.
    QCOMPARE(settings.convTyp, committedType);
    // The log location is settled before the output and convlog.exe, so failures in those later
    // steps must find it filled in. The >= goes by the numeric order of ConfFix; reordering that
    // enum changes which rows are compared here.
    if (fix == int(ConfFix::SelectOutputSpecified) || fix >= int(ConfFix::SelectExeSpecified))
        QCOMPARE(settings.logLocate, m_iis.iisLogDir);
    QVERIFY(SettingsStore(kConverterApplication).Read(QStringLiteral("Settings"), QStringLiteral("convtyp")).isEmpty());
}

void ConverterSettingsTest::checkCreatesDirectories()
{
    ConfEntries entries = soundEntries();
    entries.logChoice = LocationChoice::Specified;
    // Leading blanks and the trailing separator must be dropped, as the comparison with logLocate
    // below shows. Neither "new logs" nor "site" exists yet, so nested directories have to be
    // made.
    entries.logText = QStringLiteral("  ") + path(QStringLiteral("new logs/site")) + QDir::separator();
    entries.exeChoice = LocationChoice::Specified;
    entries.exeText = path(QStringLiteral("tools")) + QDir::separator();
    entries.timing = Timing::NextDay;
    entries.timeText = QStringLiteral("4:30");
    entries.autoStart = true;
    ConverterSettings settings;
    test::ScriptedPrompt prompt;
    QVERIFY(ChkConf(entries, m_iis, settings).ok);
    QVERIFY(prompt.messages.isEmpty());
    QCOMPARE(settings.logLocTp, LocationChoice::Specified);
    QCOMPARE(settings.logLocate, path(QStringLiteral("new logs/site")));
    // With the default output choice the directory is derived from the log location: "new
    // logs/site" gives "new logs/site/convlog", and it is created too.
    QCOMPARE(settings.convLocTp, LocationChoice::Default);
    QCOMPARE(settings.convLocate, path(QStringLiteral("new logs/site/convlog")));
    QVERIFY(QFileInfo(m_env.dir() + QStringLiteral("new logs/site/convlog")).isDir());
    QCOMPARE(settings.exeLocTp, LocationChoice::Specified);
    QCOMPARE(settings.exeLocate, path(QStringLiteral("tools")));
    QCOMPARE(settings.convTimTp, Timing::NextDay);
    QCOMPARE(settings.convTime, QTime(4, 30));
    QVERIFY(settings.startTp);

    // A specified output directory is made as well; IIS's own locations are taken as they are.
    entries = soundEntries();
    // The settings object from the first half is used again, so its specified locations must be
    // replaced, not just filled in where empty.
    entries.outputChoice = LocationChoice::Specified;
    entries.outputText = path(QStringLiteral("out"));
    QVERIFY(ChkConf(entries, m_iis, settings).ok);
    QCOMPARE(settings.logLocTp, LocationChoice::Default);
    QCOMPARE(settings.logLocate, m_iis.iisLogDir);
    QCOMPARE(settings.convLocTp, LocationChoice::Specified);
    QCOMPARE(settings.convLocate, path(QStringLiteral("out")));
    QVERIFY(QFileInfo(m_env.dir() + QStringLiteral("out")).isDir());
    QCOMPARE(settings.exeLocTp, LocationChoice::Default);
    QCOMPARE(settings.exeLocate, m_iis.iisInstallDir);
}

void ConverterSettingsTest::directoryThatCannotBeMade()
{
    // A plain file stands where a parent directory is needed, so creating blocker/logs fails
    // whatever rights the user running the tests has.
    QFile blocker(m_env.dir() + QStringLiteral("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ConfEntries entries = soundEntries();
    entries.logChoice = LocationChoice::Specified;
    entries.logText = path(QStringLiteral("blocker/logs"));
    ConverterSettings settings;
    test::ScriptedPrompt prompt;
    const ChkConfResult result = ChkConf(entries, m_iis, settings);
    QVERIFY(!result.ok);
    // This is a runtime error, not a faulty entry, so no field is named for correction. The type
    // passed earlier and stays at 2, while the log location that could not be made is not taken
    // over.
    QCOMPARE(result.fix, ConfFix::None);
    QCOMPARE(prompt.messages.size(), 1);
    QCOMPARE(prompt.messages[0].title, QStringLiteral("実行時ｴﾗｰが発生しました"));
    QVERIFY2(prompt.messages[0].text.contains(entries.logText), qPrintable(prompt.messages[0].text));
    QVERIFY(settings.logLocate.isEmpty());
    QCOMPARE(settings.convTyp, 2);
}

void ConverterSettingsTest::autoRunWrittenAndRemoved()
{
    // Puts the autostart directory inside the temporary environment. It must be set before any
    // autostart call, or the entry would go to the real user's session; it is unset again at the
    // end.
    qputenv("XDG_CONFIG_HOME", m_env.path().toUtf8());
    const QString entry = m_env.dir() + QStringLiteral("autostart/Zarvic.desktop");
    QCOMPARE(platform::AutoStartEntryFile(kAutoRunName), entry);
    QVERIFY(DelAutoRun()); // nothing written yet: no error
    QVERIFY(SetAutoRun(QStringLiteral("/opt/quilvo tools")));
    QVERIFY(platform::HasAutoStart(kAutoRunName));
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // SetAutoRun() gets a directory and the program name is added to it. The blank in the path
    // calls for quotes, and the line breaks on both sides make this match the whole line.
    QVERIFY2(text.contains(QStringLiteral("\nExec=\"/opt/quilvo tools/zarvic\"\n")), qPrintable(text));
    QVERIFY(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    // The desktop lists it with the converter's installed icon and a description.
    QVERIFY2(text.contains(QStringLiteral("\nIcon=zarvic\n")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("\nComment=Convert IIS logs")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("\nComment[ja]=IIS のログを")), qPrintable(text));
    file.close();
    QVERIFY(DelAutoRun());
    QVERIFY(!QFile::exists(entry));
    QVERIFY(!platform::HasAutoStart(kAutoRunName));
    qunsetenv("XDG_CONFIG_HOME");
}

void ConverterSettingsTest::autoStartEntryQuoting_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec");
    QTest::newRow("plain") << "/usr/bin/zarvic" << "Exec=/usr/bin/zarvic\n";
    QTest::newRow("blank") << "/opt/my tools/zarvic" << "Exec=\"/opt/my tools/zarvic\"\n";
    // Two layers of escaping meet here. Inside the quoted argument the quote and the dollar sign
    // get a backslash, and the desktop file's string rules then double that backslash, so a"b
    // becomes a\\"b in the file. The percent sign is doubled because a single one starts a field
    // code. The C++ literal doubles each backslash once more.
    QTest::newRow("quote, dollar, percent") << "/opt/a\"b$c%/zarvic" << "Exec=\"/opt/a\\\\\"b\\\\$c%%/zarvic\"\n";
}

void ConverterSettingsTest::autoStartEntryQuoting()
{
    QFETCH(QString, program);
    QFETCH(QString, exec);
    QVERIFY2(platform::AutoStartEntryText(kAutoRunName, program).contains(exec),
             qPrintable(platform::AutoStartEntryText(kAutoRunName, program)));
}

void ConverterSettingsTest::secondInstanceRefused()
{
    // Both objects use the same directory and live in one process; first is still alive while
    // second tries, which is what makes the second attempt fail.
    platform::SingleInstance first(m_env.path());
    platform::SingleInstance second(m_env.path());
    test::ScriptedPrompt prompt;
    QVERIFY(AcquireConverterInstance(first));
    QVERIFY(prompt.messages.isEmpty());
    QVERIFY(!AcquireConverterInstance(second));
    // The first, successful call stayed silent, so the one message must come from the refusal.
    QCOMPARE(prompt.messages.size(), 1);
    QCOMPARE(prompt.messages[0].title, QStringLiteral("２重起動不可"));
    QCOMPARE(prompt.messages[0].text, QStringLiteral("既に【 Quilvo Convert 】は起動しています."));
    QCOMPARE(prompt.messages[0].icon, MsgIcon::Exclamation);
}

// Runs on a QCoreApplication, so no test here may open a window. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(ConverterSettingsTest)
#include "tst_ConverterSettings.moc"
