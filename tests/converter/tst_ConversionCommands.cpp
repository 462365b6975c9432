// Conversion lists and convlog.exe command lines.
#include "converter/ConversionTypes.h"
#include "converter/ConvlogCommand.h"
#include "converter/ManualConversion.h"

#include <QDir>
#include <QtTest>

using namespace quilvo;

// Table-driven tests: Qt Test calls each _data slot first, then runs the slot of the same name
// once per row. The column names in newRow order must match the names and types the test slot
// fetches. VerType and ManualFileType travel through the tables as int and are cast back, or
// compared as int, in the tests.
class ConversionCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void windowsCommandLine_data();
    void windowsCommandLine();
    void argumentForm_data();
    void argumentForm();
    void typeRules_data();
    void typeRules();
    void listsAndLabels();
    void manualFileTypes_data();
    void manualFileTypes();
};

// Builds the expected text by hand instead of from ConversionList, so a change to a switch string
// in the lists shows up here.
void ConversionCommandsTest::windowsCommandLine_data()
{
    QTest::addColumn<int>("verType");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    const QString exe = QStringLiteral("C:\\WINNT\\system32\\convlog.exe");
    const QString out = QStringLiteral("D:\\logs\\convlog");
    const QString in = QStringLiteral("D:\\logs\\in030415.log");
    const QString tail = QStringLiteral("-o D:\\logs\\convlog D:\\logs\\in030415.log");
    struct Row {
        const char *name;
        VerType ver;
        int type;
        const char *switches;
    };
    // The switches carry their own blank at both ends, because the full line is exe + switches +
    // tail with nothing put between. Iis4 type 3 gives C:\WINNT\system32\convlog.exe -ii -l1 -t
    // ncsa -o D:\logs\convlog D:\logs\in030415.log. The offset text appears only in Iis3 types 2
    // and 3; the other rows must ignore it.
    const Row rows[] = {
        {"iis3 0", VerType::Iis3, 0, " -t none -nm:20000 "},
        {"iis3 1", VerType::Iis3, 1, " -t none -dm:20000 "},
        {"iis3 2 offset", VerType::Iis3, 2, " -t ncsa:+0900 -nm:20000 "},
        {"iis3 3 offset", VerType::Iis3, 3, " -t ncsa:+0900 "},
        {"iis3 4", VerType::Iis3, 4, " -t emwac -nm:20000 "},
        {"iis3 5", VerType::Iis3, 5, " -t emwac "},
        {"iis4 0", VerType::Iis4, 0, " -ii -d -t none "},
        {"iis4 1", VerType::Iis4, 1, " -in -d -t none "},
        {"iis4 2", VerType::Iis4, 2, " -ii -d -l1 -t ncsa "},
        {"iis4 3", VerType::Iis4, 3, " -ii -l1 -t ncsa "},
        {"iis4 4", VerType::Iis4, 4, " -ie -d -t ncsa "},
        {"iis4 5", VerType::Iis4, 5, " -ie -t ncsa "},
        {"iis4 6", VerType::Iis4, 6, " -ie -d -t none "},
    };
    for (const Row &r : rows)
        QTest::newRow(r.name) << int(r.ver) << r.type << out << in << exe + QString::fromUtf8(r.switches) + tail;

    // Quotes go around the output and input only when they hold a blank. The rows above, whose
    // paths have none, expect no quotes at all.
    QTest::newRow("blanks quoted") << int(VerType::Iis4) << 2 << QStringLiteral("C:\\Program Files\\logs")
                                   << QStringLiteral("C:\\My Logs\\in030415.log")
                                   << exe + QStringLiteral(" -ii -d -l1 -t ncsa -o \"C:\\Program Files\\logs\" "
                                                           "\"C:\\My Logs\\in030415.log\"");
    // A wildcard goes through as written: it is neither expanded nor quoted, which leaves the
    // matching to convlog.exe.
    QTest::newRow("pattern unchanged") << int(VerType::Iis4) << 4 << out << QStringLiteral("D:\\logs\\ex*.log")
                                       << exe + QStringLiteral(" -ie -d -t ncsa -o D:\\logs\\convlog D:\\logs\\ex*.log");
    // An index outside the list gives an empty command text, not a line without switches. Type 6
    // is the last entry for Iis4, but one past the end for Iis3, whose types run from 0 to 5.
    QTest::newRow("no type") << int(VerType::Iis4) << -1 << out << in << QString();
    QTest::newRow("beyond iis3 list") << int(VerType::Iis3) << 6 << out << in << QString();
}

void ConversionCommandsTest::windowsCommandLine()
{
    QFETCH(int, verType);
    QFETCH(int, type);
    QFETCH(QString, output);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(ConvlogCommandText(VerType(verType), type, QStringLiteral("C:\\WINNT\\system32"), output, input,
                                QStringLiteral("+0900")),
             expected);
}

// The same command as a program with separate arguments. No quotes are expected here, since each
// path is already one argument of its own.
void ConversionCommandsTest::argumentForm_data()
{
    QTest::addColumn<int>("verType");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("expected");
    // The -0530 comes from the setup in argumentForm(), not from the row. It differs from the
    // +0900 of the text form, so an offset that was fixed in the code would fail one of the two
    // tests.
    QTest::newRow("iis3 offset") << int(VerType::Iis3) << 3 << QStringLiteral("/srv/out") << QStringLiteral("/srv/in1.log")
                                 << QStringList{"-t", "ncsa:-0530", "-o", "/srv/out", "/srv/in1.log"};
    QTest::newRow("blanks stay one argument")
        << int(VerType::Iis4) << 2 << QStringLiteral("/srv/my out") << QStringLiteral("/srv/my logs/in1.log")
        << QStringList{"-ii", "-d", "-l1", "-t", "ncsa", "-o", "/srv/my out", "/srv/my logs/in1.log"};
    // An argument list is not parsed by a shell, so these characters have to arrive exactly as
    // typed, without escapes.
    QTest::newRow("shell characters are plain text")
        << int(VerType::Iis4) << 6 << QStringLiteral("/srv/$(rm -rf x)") << QStringLiteral("/srv/a;b`c`.log")
        << QStringList{"-ie", "-d", "-t", "none", "-o", "/srv/$(rm -rf x)", "/srv/a;b`c`.log"};
}

// Checks the program and arguments, then compares CommandText() with ConvlogCommandText() for the
// same run. The two differ only in how the program is written, so the text form is made with the
// short directory X and its first 14 characters, "X\convlog.exe ", are cut off before the
// comparison.
void ConversionCommandsTest::argumentForm()
{
    QFETCH(int, verType);
    QFETCH(int, type);
    QFETCH(QString, output);
    QFETCH(QString, input);
    QFETCH(QStringList, expected);
    const ConvlogSetup setup{QStringLiteral("/opt/iis"), QStringLiteral("-0530")};
    const ProcessCommand command = ConvlogCommand(VerType(verType), type, setup, output, input);
    QCOMPARE(command.program, QDir::toNativeSeparators(QStringLiteral("/opt/iis/convlog.exe")));
    QCOMPARE(command.arguments, expected);
    // The Windows form of the same run, with the same joining and quoting.
    QCOMPARE(command.CommandText(),
             command.program + QLatin1Char(' ') +
                 ConvlogCommandText(VerType(verType), type, QStringLiteral("X"), output, input, setup.utcOffsetText)
                     .mid(QStringLiteral("X\\convlog.exe ").size()));
}

// In these rows verType 0 is Iis3 and 1 is Iis4. The same type number can mean different things in
// the two lists: type 4 reads IN files for Iis3 but EX files for Iis4.
void ConversionCommandsTest::typeRules_data()
{
    QTest::addColumn<int>("verType");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("manual");
    QTest::addColumn<bool>("w3c");
    QTest::addColumn<QString>("label");
    QTest::newRow("iis3 0") << 0 << 0 << "IN" << int(ManualFileType::Standard) << false << "INyymmdd.log --> NCyymmdd.log";
    QTest::newRow("iis3 1") << 0 << 1 << "NC" << int(ManualFileType::Ncsa) << false << "NCyymmdd.log --> NCSAmmddyy.log";
    QTest::newRow("iis3 4") << 0 << 4 << "IN" << int(ManualFileType::Standard) << false << "INyymmdd.log --> HSyymmdd.log";
    // Type 5 counts as W3C only together with Iis4, so IsW3cType() cannot decide by the number
    // alone.
    QTest::newRow("iis3 5 not w3c") << 0 << 5 << "IN" << int(ManualFileType::Standard) << false
                                    << "INyymmdd.log --> HSyymmdd.log";
    QTest::newRow("iis4 1") << 1 << 1 << "NC" << int(ManualFileType::Ncsa) << false << "NCyymmdd.log --> NCyymmdd.log.dns";
    QTest::newRow("iis4 3") << 1 << 3 << "IN" << int(ManualFileType::Standard) << false
                            << "INyymmdd.log --> INmmddyy.log.ncsa";
    QTest::newRow("iis4 4") << 1 << 4 << "EX" << int(ManualFileType::Extended) << true
                            << "EXyymmdd.log --> EXyymmdd.log.ncsa.dns";
    QTest::newRow("iis4 5") << 1 << 5 << "EX" << int(ManualFileType::Extended) << true
                            << "EXyymmdd.log --> EXyymmdd.log.ncsa";
    QTest::newRow("iis4 6") << 1 << 6 << "EX" << int(ManualFileType::Extended) << true
                            << "EXyymmdd.log --> EXyymmdd.log.dns";
    // With no valid type the answers fall back to the IN prefix, the Standard file type, not W3C
    // and an empty label. Both -1 and 7, one past the last Iis4 entry, are treated this way.
    QTest::newRow("none") << 1 << -1 << "IN" << int(ManualFileType::Standard) << false << "";
    QTest::newRow("beyond list") << 1 << 7 << "IN" << int(ManualFileType::Standard) << false << "";
}

void ConversionCommandsTest::typeRules()
{
    QFETCH(int, verType);
    QFETCH(int, type);
    QFETCH(QString, prefix);
    QFETCH(int, manual);
    QFETCH(bool, w3c);
    QFETCH(QString, label);
    // These four answers have to agree for one type: IN goes with Standard, NC with Ncsa and EX
    // with Extended. A new list entry needs a matching result from each of them.
    QCOMPARE(DailyPrefix(VerType(verType), type), prefix);
    QCOMPARE(int(ManualFileTypeFor(VerType(verType), type)), manual);
    QCOMPARE(IsW3cType(VerType(verType), type), w3c);
    QCOMPARE(ConversionLabelText(VerType(verType), type), label);
}

// The sizes fix the valid type numbers, 0 to 5 for Iis3 and 0 to 6 for Iis4. Captions are looked
// up by the same number, so their order matters as much as their text.
void ConversionCommandsTest::listsAndLabels()
{
    const QStringList iis3 = ConversionCaptions(VerType::Iis3);
    const QStringList iis4 = ConversionCaptions(VerType::Iis4);
    QCOMPARE(iis3.size(), 6);
    QCOMPARE(iis4.size(), 7);
    QCOMPARE(iis3.first(), QStringLiteral("ｽﾀﾝﾀﾞｰﾄﾞ形式のIPｱﾄﾞﾚｽをﾄﾞﾒｲﾝ名(ｺﾝﾋﾟｭｰﾀ名)に変換"));
    QCOMPARE(iis3.last(), QStringLiteral("ｽﾀﾝﾀﾞｰﾄﾞ形式をEMWAC形式に変換(IPｱﾄﾞﾚｽ変換無)"));
    QCOMPARE(iis4.at(2), QStringLiteral("IISﾛｸﾞ形式をNCSA形式に変換(IPｱﾄﾞﾚｽ変換)"));
    QCOMPARE(iis4.last(), QStringLiteral("W3C拡張形式のIPｱﾄﾞﾚｽをﾄﾞﾒｲﾝ名(ｺﾝﾋﾟｭｰﾀ名)に変換"));
    QCOMPARE(VerTypeCaptions(), (QStringList{QStringLiteral("IIS3ﾀｲﾌﾟ"), QStringLiteral("IIS4以降")}));
    QCOMPARE(VerTypeHeading(VerType::Iis4), QStringLiteral("IIS4以降："));
    QCOMPARE(VerTypeHeading(VerType::Iis3), QStringLiteral("IIS3ﾀｲﾌﾟ："));
    for (VerType ver : {VerType::Iis3, VerType::Iis4}) {
        // Guards the form the command text relies on: one blank at each end and no doubled blank
        // inside. Without the outer blanks the switches would run into the program name or into
        // -o.
        for (const ConversionType &type : ConversionList(ver)) {
            QVERIFY2(type.switches.startsWith(QLatin1Char(' ')) && type.switches.endsWith(QLatin1Char(' ')),
                     qPrintable(type.switches));
            QVERIFY(!type.switches.contains(QStringLiteral("  ")));
        }
    }
}

// The entry number serves both as the index into the captions and as the ManualFileType value, so
// the caption order and the enumerators must change together.
void ConversionCommandsTest::manualFileTypes_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("allowsAll");
    QTest::newRow("standard") << 0 << "IISﾛｸﾞ(ｽﾀﾝﾀﾞｰﾄﾞ)形式 (in*.log)" << "in*.log" << true;
    QTest::newRow("ncsa") << 1 << "NASC形式 (nc*.log)" << "nc*.log" << true;
    QTest::newRow("extended") << 2 << "拡張形式 (ex*.log)" << "ex*.log" << true;
    QTest::newRow("all logs") << 3 << "全Logﾌｧｲﾙ (*.log)" << "*.log" << true;
    // This is the one row where converting everything is not allowed; *.log, though wide, still
    // is.
    QTest::newRow("all files") << 4 << "全ﾌｧｲﾙ (*.*)" << "*.*" << false;
}

void ConversionCommandsTest::manualFileTypes()
{
    QFETCH(int, entry);
    QFETCH(QString, caption);
    QFETCH(QString, pattern);
    QFETCH(bool, allowsAll);
    QCOMPARE(ManualFileTypeCaptions().at(entry), caption);
    QCOMPARE(ManualPattern(ManualFileType(entry)), pattern);
    QCOMPARE(AllowsAllFiles(ManualFileType(entry)), allowsAll);
}

// Runs without a GUI application object, so the tests need no display. The moc output is included
// below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(ConversionCommandsTest)
#include "tst_ConversionCommands.moc"
