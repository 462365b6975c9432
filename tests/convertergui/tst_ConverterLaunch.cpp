// The analyzer starts the converter: the program file beside it, with no
// arguments, in its own directory, without waiting. A stand-in script takes
// the converter's place and records how it was started.
#include "MainWindowFixture.h"
#include "analyzer/shell/MainToolBar.h"
#include "common/Platform.h"

using namespace quilvo;
using namespace quilvo::test;

namespace {

QStringList RecordedLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class TestConverterLaunch : public QObject {
    Q_OBJECT
private slots:
    void startsConverter_data();
    void startsConverter();
};

void TestConverterLaunch::startsConverter_data()
{
    QTest::addColumn<bool>("fromToolBar");
    QTest::newRow("Tools menu") << false;
    QTest::newRow("toolbar button") << true;
}

void TestConverterLaunch::startsConverter()
{
    QFETCH(bool, fromToolBar);
    Fixture f;
    const QString record = f.env.dir() + QStringLiteral("started");
    const QString program = f.state.AppDir + platform::ProgramFileName(QStringLiteral("zarvic"));
    QFile script(program);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n{ pwd; echo \"$#\"; } > '" + record.toUtf8() + "'\n");
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    auto window = f.Open();
    if (fromToolBar)
        window->toolBar()->convert->trigger();
    else
        Entry(*window, QStringLiteral("mnu_T_c"))->trigger();
    QVERIFY(f.prompt.messages.isEmpty());
    // Written by the started process, which the analyzer does not wait for.
    const QStringList expected{QDir(f.state.AppDir).absolutePath(), QStringLiteral("0")};
    QTRY_COMPARE(RecordedLines(record), expected);
}

QTEST_MAIN(TestConverterLaunch)
#include "tst_ConverterLaunch.moc"
