// The commands a Ping or Tracert run starts: the Windows command lines and
// the Linux argument lists, built from the same choices, and the proposed
// output file.
#include "analyzer/output/PingCommand.h"
#include <QtTest>

using namespace quilvo;

namespace {

// A lookup over "name=/path" entries: the machine the plan is made for.
ExecutableLookup Machine(const QStringList &entries)
{
    // An entry is cut at '=': "ping=/usr/bin/ping" gives the name "ping" and the path
    // "/usr/bin/ping". Just the part between the first and the second '=' is taken, so a path in a
    // row must not contain that sign. A name given twice keeps its last path.
    QHash<QString, QString> paths;
    for (const QString &entry : entries)
        paths.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    // The lambda holds its own copy of the table, so it stays valid after the entries are gone. A
    // name that is not in the table yields an empty string, which is how a row says that a program
    // is not installed.
    return [paths](const QString &name) { return paths.value(name); };
}

// The arguments of a resolving Linux ping. The "--" ends the options, so the address after it
// cannot be read as one. Numeric rows need "-n" before that mark and therefore spell out their own
// list.
const QStringList kPingArgs{"-c", "4", "--", "192.168.0.1"};
const QString kPing = QStringLiteral("/usr/bin/ping");

} // namespace

// Qt Test calls each _data slot first and then runs the slot of the same name once per row. The
// one slot without a _data partner runs a single time.
class tst_PingCommand : public QObject {
    Q_OBJECT
private slots:
    void proposedOutputFile_data();
    void proposedOutputFile();
    void windowsCommandLine_data();
    void windowsCommandLine();
    void windowsSystemFolderWithBlank();
    void linuxLaunch_data();
    void linuxLaunch();
    void linuxProblem_data();
    void linuxProblem();
};

void tst_PingCommand::proposedOutputFile_data()
{
    QTest::addColumn<PingMode>("mode");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ping address") << PingMode::Ping << "192.168.0.1" << "/tmp/q/Pg19216801.txt";
    QTest::newRow("tracert name") << PingMode::Tracert << "www.example.jp" << "/tmp/q/Trwwwexamplejp.txt";
    // With no dot to drop, the address goes into the name unchanged.
    QTest::newRow("single label") << PingMode::Ping << "localhost" << "/tmp/q/Pglocalhost.txt";
}

void tst_PingCommand::proposedOutputFile()
{
    QFETCH(PingMode, mode);
    QFETCH(QString, address);
    QFETCH(QString, expected);
    // The directory is passed with its closing slash, and the expected paths show that the name is
    // appended without a second one.
    QCOMPARE(ProposedOutputFile(QStringLiteral("/tmp/q/"), mode, address), expected);
}

void tst_PingCommand::windowsCommandLine_data()
{
    // The streamed values must follow the order and types of these columns. Plain literals arrive
    // as QString and so fit the QString columns.
    QTest::addColumn<PingMode>("mode");
    QTest::addColumn<NameLookup>("lookup");
    QTest::addColumn<QString>("osName");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("outputFile");
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<LaunchWindow>("window");

    const QString nt = QStringLiteral("WindowsNT");
    // With /S the interpreter strips just the first and the last quote of the text after /C or /K
    // and leaves the inner ones alone. That is why the expected lines wrap the whole command in
    // one more pair of quotes.
    const QString cmd = QStringLiteral("C:\\Windows\\system32\\cmd.exe /S ");
    const QString ping = QStringLiteral("C:\\Windows\\system32\\ping.exe");
    const QString tracert = QStringLiteral("C:\\Windows\\system32\\tracert.exe");
    // A run into a file uses /C, so the interpreter ends with the command, and its window is
    // hidden. The redirection stands inside the outer quotes because the interpreter has to carry
    // it out.
    QTest::newRow("ping resolving into a file")
        << PingMode::Ping << NameLookup::Resolve << nt << "192.168.0.1"
        << "C:\\Temp\\Pg19216801.txt" << cmd + "/C \"" + ping + " -a 192.168.0.1 > C:\\Temp\\Pg19216801.txt\""
        << LaunchWindow::Hidden;
    // Without an output file the interpreter gets /K and stays open, so the result can still be
    // read when ping has ended. A numeric run leaves out "-a".
    QTest::newRow("ping numeric in a console")
        << PingMode::Ping << NameLookup::NumericOnly << nt << "192.168.0.1"
        << "" << cmd + "/K \"" + ping + " 192.168.0.1\"" << LaunchWindow::NormalFocused;
    QTest::newRow("ping resolving in a console")
        << PingMode::Ping << NameLookup::Resolve << nt << "www.example.jp"
        << "" << cmd + "/K \"" + ping + " -a www.example.jp\"" << LaunchWindow::NormalFocused;
    // "-a" belongs to ping alone. Tracert gets the bare address here with Resolve and in the next
    // row with NumericOnly, so the lookup choice leaves its command line unchanged.
    QTest::newRow("tracert never resolves with -a")
        << PingMode::Tracert << NameLookup::Resolve << nt << "10.0.0.1"
        << "" << cmd + "/K \"" + tracert + " 10.0.0.1\"" << LaunchWindow::NormalFocused;
    QTest::newRow("tracert into a file") << PingMode::Tracert << NameLookup::NumericOnly << nt << "10.0.0.1"
                                         << "C:\\Temp\\Tr10001.txt"
                                         << cmd + "/C \"" + tracert + " 10.0.0.1 > C:\\Temp\\Tr10001.txt\""
                                         << LaunchWindow::Hidden;
    // Two quotes end this line: the first closes the file's path, the second closes the command
    // that was opened after /C.
    QTest::newRow("blank in the file's directory")
        << PingMode::Ping << NameLookup::Resolve << nt << "192.168.0.1"
        << "C:\\My Logs\\Pg19216801.txt" << cmd + "/C \"" + ping + " -a 192.168.0.1 > \"C:\\My Logs\\Pg19216801.txt\"\""
        << LaunchWindow::Hidden;
    // Outside quotes cmd.exe would take the ampersand as the end of one command and the start of
    // the next. The path is therefore quoted although it has no blank.
    QTest::newRow("ampersand in the file's directory")
        << PingMode::Ping << NameLookup::Resolve << nt << "192.168.0.1"
        << "C:\\R&D\\Pg19216801.txt" << cmd + "/C \"" + ping + " -a 192.168.0.1 > \"C:\\R&D\\Pg19216801.txt\"\""
        << LaunchWindow::Hidden;
    // The system name changes just the interpreter; the switches and the quoting are the same as
    // for cmd.exe.
    QTest::newRow("windows 9x interpreter")
        << PingMode::Ping << NameLookup::Resolve << "Windows9x"
        << "10.0.0.1"
        << ""
        << "C:\\Windows\\system32\\command.com /S /K \"" + ping + " -a 10.0.0.1\"" << LaunchWindow::NormalFocused;
    // An empty system name still leads to cmd.exe, so command.com has to be asked for by name and
    // is not the fallback.
    QTest::newRow("unknown system takes cmd.exe")
        << PingMode::Tracert << NameLookup::Resolve << ""
        << "10.0.0.1"
        << "C:\\T.txt" << cmd + "/C \"" + tracert + " 10.0.0.1 > C:\\T.txt\"" << LaunchWindow::Hidden;
}

void tst_PingCommand::windowsCommandLine()
{
    QFETCH(PingMode, mode);
    QFETCH(NameLookup, lookup);
    QFETCH(QString, osName);
    QFETCH(QString, address);
    QFETCH(QString, outputFile);
    QFETCH(QString, commandLine);
    QFETCH(LaunchWindow, window);

    // The request takes the address before the lookup, while the columns have them the other way
    // round.
    const PingRequest request{mode, address, lookup, outputFile};
    // The lookup knows no program at all, so the plan has to form its paths from the system folder
    // alone.
    const PingPlan plan =
        PlanPing(request, TargetOs::Windows, osName, QStringLiteral("C:\\Windows\\system32"), Machine({}));
    // A failed QVERIFY leaves the slot at once, which keeps the lines below from dereferencing an
    // empty launch.
    QVERIFY(plan.launch);
    QCOMPARE(plan.launch->commandText(), commandLine);
    QCOMPARE(plan.launch->window, window);
    // QProcess would put its own quotes around listed arguments on Windows. The text meant for
    // cmd.exe must arrive as it is, so it travels in nativeArguments and the list stays empty.
    QVERIFY(plan.launch->arguments.isEmpty());
    // cmd.exe redirects; the program itself writes nowhere.
    QVERIFY(plan.launch->outputFile.isEmpty());
}

// Program and native arguments are compared apart here, because they treat a blank in the system
// folder differently: the program's path stays bare, while the path of ping.exe inside the command
// needs quotes.
void tst_PingCommand::windowsSystemFolderWithBlank()
{
    const PingRequest request{PingMode::Ping, QStringLiteral("10.0.0.1"), NameLookup::NumericOnly,
                              QStringLiteral("C:\\My Logs\\Pg10001.txt")};
    const PingPlan plan = PlanPing(request, TargetOs::Windows, QStringLiteral("WindowsNT"),
                                   QStringLiteral("D:\\Win NT\\system32"), Machine({}));
    QVERIFY(plan.launch);
    QCOMPARE(plan.launch->program, QStringLiteral("D:\\Win NT\\system32\\cmd.exe"));
    QCOMPARE(plan.launch->nativeArguments,
             QStringLiteral("/S /C \"\"D:\\Win NT\\system32\\ping.exe\" 10.0.0.1 > \"C:\\My Logs\\Pg10001.txt\"\""));
}

void tst_PingCommand::linuxLaunch_data()
{
    QTest::addColumn<PingMode>("mode");
    QTest::addColumn<NameLookup>("lookup");
    QTest::addColumn<QString>("outputFile");
    QTest::addColumn<QStringList>("machine");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<LaunchWindow>("window");

    // The blank in this path needs no quoting, since the path never becomes part of the arguments.
    const QString file = QStringLiteral("/tmp/my logs/Pg19216801.txt");
    const QStringList tools{"ping=/usr/bin/ping", "traceroute=/usr/sbin/traceroute", "tracepath=/usr/bin/tracepath"};
    // Linux ping resolves names unless told otherwise, so Resolve adds nothing and NumericOnly
    // adds "-n". The count of 4 is given because ping would otherwise run until it is stopped.
    QTest::newRow("ping resolving into a file")
        << PingMode::Ping << NameLookup::Resolve << file << tools << kPing << kPingArgs << LaunchWindow::Hidden;
    QTest::newRow("ping numeric into a file")
        << PingMode::Ping << NameLookup::NumericOnly << file << tools << kPing
        << QStringList{"-c", "4", "-n", "--", "192.168.0.1"} << LaunchWindow::Hidden;
    // Both tracing tools are on this machine, so the row also fixes that traceroute goes before
    // tracepath.
    QTest::newRow("tracert with traceroute") << PingMode::Tracert << NameLookup::Resolve << file << tools
                                            << "/usr/sbin/traceroute" << QStringList{"--", "192.168.0.1"}
                                            << LaunchWindow::Hidden;
    QTest::newRow("tracert without traceroute takes tracepath")
        << PingMode::Tracert << NameLookup::Resolve << file << QStringList{"tracepath=/usr/bin/tracepath"}
        << "/usr/bin/tracepath" << QStringList{"--", "192.168.0.1"} << LaunchWindow::Hidden;

    // The terminal's own options come first; what follows "-e" is the tool's full path and its
    // arguments, each as a separate entry.
    const QStringList xterm = QStringList{"-hold", "-e", kPing} + kPingArgs;
    // The terminal is looked up under its general name, but the path found decides the options:
    // konsole is told "--hold", where xterm takes "-hold".
    QTest::newRow("console in the system's terminal")
        << PingMode::Ping << NameLookup::Resolve << "" << (tools + QStringList{"x-terminal-emulator=/usr/bin/konsole"})
        << "/usr/bin/konsole" << (QStringList{"--hold", "-e", kPing} + kPingArgs) << LaunchWindow::NormalFocused;
    // This terminal takes the command after "-x" as separate arguments, hence the different
    // switch.
    QTest::newRow("console in a wrapped system terminal")
        << PingMode::Ping << NameLookup::Resolve << ""
        << (tools + QStringList{"x-terminal-emulator=/usr/bin/xfce4-terminal.wrapper"})
        << "/usr/bin/xfce4-terminal.wrapper" << (QStringList{"--hold", "-x", kPing} + kPingArgs)
        << LaunchWindow::NormalFocused;
    // A terminal that keeps its window open after the command is preferred, so xterm wins here
    // although the system's own terminal was found.
    QTest::newRow("console in xterm when the system's terminal cannot hold")
        << PingMode::Ping << NameLookup::Resolve << ""
        << (tools + QStringList{"x-terminal-emulator=/usr/bin/gnome-terminal.wrapper", "xterm=/usr/bin/xterm"})
        << "/usr/bin/xterm" << xterm << LaunchWindow::NormalFocused;
    // Same machine without xterm: the system's terminal is used after all, with "-e" and no option
    // to hold.
    QTest::newRow("console in an unknown system terminal as the last choice")
        << PingMode::Ping << NameLookup::Resolve << ""
        << (tools + QStringList{"x-terminal-emulator=/usr/bin/gnome-terminal.wrapper"})
        << "/usr/bin/gnome-terminal.wrapper" << (QStringList{"-e", kPing} + kPingArgs) << LaunchWindow::NormalFocused;
    QTest::newRow("tracert console")
        << PingMode::Tracert << NameLookup::Resolve << "" << (tools + QStringList{"xterm=/usr/bin/xterm"})
        << "/usr/bin/xterm" << QStringList{"-hold", "-e", "/usr/sbin/traceroute", "--", "192.168.0.1"}
        << LaunchWindow::NormalFocused;
}

void tst_PingCommand::linuxLaunch()
{
    QFETCH(PingMode, mode);
    QFETCH(NameLookup, lookup);
    QFETCH(QString, outputFile);
    QFETCH(QStringList, machine);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(LaunchWindow, window);

    const PingRequest request{mode, QStringLiteral("192.168.0.1"), lookup, outputFile};
    // System name and system folder are left empty, since a Linux plan must not depend on either.
    const PingPlan plan = PlanPing(request, TargetOs::Linux, QString(), QString(), Machine(machine));
    QVERIFY2(plan.launch, qPrintable(plan.problem));
    QCOMPARE(plan.launch->program, program);
    QCOMPARE(plan.launch->arguments, arguments);
    QCOMPARE(plan.launch->window, window);
    // The launch carries the file beside the arguments, as no shell is there to redirect. Console
    // rows expect it to be empty.
    QCOMPARE(plan.launch->outputFile, outputFile);
    QVERIFY(plan.launch->nativeArguments.isEmpty());
}

void tst_PingCommand::linuxProblem_data()
{
    QTest::addColumn<PingMode>("mode");
    QTest::addColumn<QString>("outputFile");
    QTest::addColumn<QStringList>("machine");
    QTest::addColumn<QString>("problemNames");

    // The terminal is present and a file is given, so the missing ping is the one thing left to
    // report.
    QTest::newRow("no ping") << PingMode::Ping << "/tmp/a.txt" << QStringList{"xterm=/usr/bin/xterm"} << "ping";
    // The message names traceroute, the first choice, even though tracepath would have done as
    // well.
    QTest::newRow("no traceroute nor tracepath")
        << PingMode::Tracert << "/tmp/a.txt" << QStringList{"ping=/usr/bin/ping"} << "traceroute";
    // Ping itself is found here. The message has to mention file output, which is the way to run
    // without a terminal.
    QTest::newRow("no terminal for the console")
        << PingMode::Ping << "" << QStringList{"ping=/usr/bin/ping"} << "ﾌｧｲﾙ出力";
}

void tst_PingCommand::linuxProblem()
{
    QFETCH(PingMode, mode);
    QFETCH(QString, outputFile);
    QFETCH(QStringList, machine);
    QFETCH(QString, problemNames);

    const PingRequest request{mode, QStringLiteral("127.0.0.1"), NameLookup::Resolve, outputFile};
    const PingPlan plan = PlanPing(request, TargetOs::Linux, QString(), QString(), Machine(machine));
    // A plan that fails carries no launch, and its reason is in problem; just a part of that text
    // is compared.
    QVERIFY(!plan.launch);
    QVERIFY2(plan.problem.contains(problemNames), qPrintable(plan.problem));
}

QTEST_GUILESS_MAIN(tst_PingCommand)
#include "tst_PingCommand.moc"
