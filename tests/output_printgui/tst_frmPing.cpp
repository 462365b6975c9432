// The Ping and Tracert dialog: its texts, the address check, the proposed
// output file and what is started (watched, never run here).
#include "analyzer/output/PingAddress.h"
#include "analyzer/output/frmPing.h"
#include "analyzer/state/AnalyzerSettings.h"
#include "support/ScriptedPrompt.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace quilvo;
using quilvo::test::ScriptedPrompt;

namespace {

// The table is copied into the lambda, and a name it lacks yields an empty path, meaning not
// installed.
ExecutableLookup Machine(const QHash<QString, QString> &paths)
{
    return [paths](const QString &name) { return paths.value(name); };
}

} // namespace

class tst_frmPing : public QObject {
    Q_OBJECT
private slots:
    void init();
    void texts_data();
    void texts();
    void blankAddressCloses_data();
    void blankAddressCloses();
    void refusedAddressKeepsTheDialog_data();
    void refusedAddressKeepsTheDialog();
    void fileOutputOnWindows();
    void cancelledSaveKeepsTheDialog();
    void consoleOnLinux();
    void missingTerminalKeepsTheDialog();
    void failedStartIsTold();

private:
    // A shown dialog of mode with address typed in.
    std::unique_ptr<frmPing> open(PingMode mode, const QString &address);
    // The click is handled before click() returns, so a test can check the outcome on the next
    // line.
    void run(frmPing &dialog) { dialog.cmd[0]->click(); }

    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared before m_context, which works on these settings, and therefore destroyed after it.
    AnalyzerSettings m_settings;
    std::unique_ptr<PingContext> m_context;
    // What the dialog asked to start, in order; the launches are recorded and not run.
    QList<PingLaunch> m_started;
    // The answer of the recorded start: empty for success, otherwise the text of the failure.
    QString m_startFailure;
};

// Runs before each slot and each data row, so an address stored by one test cannot show up in the
// next.
void tst_frmPing::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_settings = AnalyzerSettings();
    m_settings.pingIp = QStringLiteral("127.0.0.1");
    m_started.clear();
    m_startFailure.clear();
    // The temporary directory gets its closing slash here because file names are appended to it
    // directly.
    m_context = std::make_unique<PingContext>(PingContext{m_settings, m_dir->path() + QLatin1Char('/'), "WindowsNT"});
    // The system is set by hand, so the Windows cases give the same result on whatever machine
    // runs the tests. Linux cases override it before they open the dialog.
    m_context->os = TargetOs::Windows;
    m_context->systemDir = QStringLiteral("C:\\Windows\\system32");
    m_context->lookup = Machine({});
    // The member m_startFailure is read when the dialog starts something, not now, so a test may
    // still set it after init.
    m_context->start = [this](const PingLaunch &launch) {
        m_started.append(launch);
        return m_startFailure;
    };
}

std::unique_ptr<frmPing> tst_frmPing::open(PingMode mode, const QString &address)
{
    // The context must be complete by now: a test that needs another system or lookup changes it
    // before calling this.
    auto dialog = std::make_unique<frmPing>(mode, *m_context);
    dialog->show();
    // Replaces the address that the dialog took from the settings.
    dialog->txtIP->setText(address);
    return dialog;
}

void tst_frmPing::texts_data()
{
    QTest::addColumn<PingMode>("mode");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("lookupShown");
    QTest::newRow("ping") << PingMode::Ping << "Ping指定ｱﾄﾞﾚｽ" << true;
    QTest::newRow("tracert") << PingMode::Tracert << "Tracert指定ｱﾄﾞﾚｽ" << false;
}

void tst_frmPing::texts()
{
    QFETCH(PingMode, mode);
    QFETCH(QString, caption);
    QFETCH(bool, lookupShown);

    frmPing dialog(mode, *m_context);
    dialog.show();
    // The dialog must be on screen before the check of isVisible() below, since a child of a
    // hidden window always counts as not visible.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), caption);
    QVERIFY(dialog.windowFlags().testFlag(Qt::Tool));
    QCOMPARE(dialog.Label1->text(),
             QStringLiteral("調査するIPｱﾄﾞﾚｽまたはﾄﾞﾒｲﾝ名を指定してください。\n空白はｷｬﾝｾﾙとなります。"));
    QCOMPARE(dialog.txtIP->text(), QStringLiteral("127.0.0.1"));
    // The stored address comes up fully selected, so typing replaces it.
    QCOMPARE(dialog.txtIP->selectedText(), QStringLiteral("127.0.0.1"));
    QCOMPARE(dialog.chkPing->text(), QStringLiteral("アドレスを解決してコンピュータ名に変える"));
    // The box is ticked in both modes; for Tracert it is merely hidden.
    QVERIFY(dialog.chkPing->isChecked());
    QCOMPARE(dialog.chkPing->isVisible(), lookupShown);
    QCOMPARE(dialog.Check1->text(), QStringLiteral("ﾌｧｲﾙ出力"));
    QVERIFY(!dialog.Check1->isChecked());
    QCOMPARE(dialog.cmd[0]->text(), QStringLiteral("実行"));
    QVERIFY(dialog.cmd[0]->isDefault());
    QCOMPARE(dialog.cmd[1]->text(), QStringLiteral("ｷｬﾝｾﾙ"));
}

void tst_frmPing::blankAddressCloses_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "   ";
}

void tst_frmPing::blankAddressCloses()
{
    QFETCH(QString, address);
    // The prompt stands in for message boxes and file dialogs and records what was asked, so no
    // test waits for a user.
    ScriptedPrompt prompt;
    auto dialog = open(PingMode::Ping, address);
    run(*dialog);
    QVERIFY(!dialog->isVisible());
    // result() returns an int and QCOMPARE wants both sides of one type, hence the cast.
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QVERIFY(m_started.isEmpty());
    QVERIFY(prompt.messages.isEmpty());
    // Cancelling with a blank field must not overwrite the address remembered from the last run.
    QCOMPARE(m_settings.pingIp, QStringLiteral("127.0.0.1"));
}

void tst_frmPing::refusedAddressKeepsTheDialog_data()
{
    QTest::addColumn<QString>("address");
    // These rows cover what would change the command line: the first three hold signs that cmd.exe
    // acts on, a blank would add a second argument, and a leading hyphen would make the address an
    // option.
    QTest::newRow("ampersand") << "127.0.0.1&calc";
    QTest::newRow("bar") << "127.0.0.1|more";
    QTest::newRow("angle bracket") << "127.0.0.1>x";
    QTest::newRow("blank") << "127.0.0.1 -t";
    QTest::newRow("option") << "-t";
}

void tst_frmPing::refusedAddressKeepsTheDialog()
{
    QFETCH(QString, address);
    ScriptedPrompt prompt;
    auto dialog = open(PingMode::Ping, address);
    // File output is ticked so that the test can see the order: a refused address must stop the
    // run before a file name is requested.
    dialog->Check1->setChecked(true);
    run(*dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(prompt.messages.size(), 1);
    QCOMPARE(prompt.messages.first().title, QStringLiteral("Ping指定ｱﾄﾞﾚｽ"));
    QCOMPARE(prompt.messages.first().text, PingAddressRefusal());
    QVERIFY(prompt.fileRequests.isEmpty()); // refused before the file is asked for
    QVERIFY(m_started.isEmpty());
    // The refused text stays in the field for correction, while the stored address keeps its old
    // value.
    QCOMPARE(dialog->txtIP->text(), address);
    QCOMPARE(m_settings.pingIp, QStringLiteral("127.0.0.1"));
}

void tst_frmPing::fileOutputOnWindows()
{
    ScriptedPrompt prompt;
    // The directory "my logs" is never created, which does no harm as nothing runs. Its blank is
    // there to make the quotes appear in the command.
    const QString chosen = m_dir->filePath(QStringLiteral("my logs/ping.txt"));
    // The answer has to be queued before the click, because the save dialog is asked for while the
    // click is handled.
    prompt.saveAnswers.enqueue(chosen);
    auto dialog = open(PingMode::Ping, QStringLiteral("192.168.0.1"));
    dialog->Check1->setChecked(true);
    run(*dialog);

    QCOMPARE(prompt.fileRequests.size(), 1);
    const OpenFileRequest &request = prompt.fileRequests.first();
    // Directory and name are compared joined together, so the test does not fix where one ends and
    // the other begins.
    QCOMPARE(request.directory + request.initialName, m_context->tempDir + QStringLiteral("Pg19216801.txt"));
    QCOMPARE(request.filters, (QStringList{"ﾃｷｽﾄ形式 (*.txt)", "全ての形式 (*.*)"}));
    QCOMPARE(request.selectedFilter, 0);
    QCOMPARE(m_started.size(), 1);
    // "-a" appears because the lookup box starts ticked, and the chosen path replaces the proposed
    // one in the redirection.
    QCOMPARE(m_started.first().commandText(),
             QStringLiteral("C:\\Windows\\system32\\cmd.exe /S /C \"C:\\Windows\\system32\\ping.exe -a 192.168.0.1 > "
                            "\"%1\"\"")
                 .arg(chosen));
    QCOMPARE(m_started.first().window, LaunchWindow::Hidden);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // A started run stores its address, which the next dialog will then propose.
    QCOMPARE(m_settings.pingIp, QStringLiteral("192.168.0.1"));
}

void tst_frmPing::cancelledSaveKeepsTheDialog()
{
    ScriptedPrompt prompt; // no answer: the save dialog is cancelled
    auto dialog = open(PingMode::Tracert, QStringLiteral("www.example.jp"));
    dialog->Check1->setChecked(true);
    run(*dialog);
    QCOMPARE(prompt.fileRequests.size(), 1);
    QCOMPARE(prompt.fileRequests.first().initialName, QStringLiteral("Trwwwexamplejp.txt"));
    QVERIFY(dialog->isVisible());
    // Cancelling the file dialog returns to the dialog as it was, with the tick and the address in
    // place and nothing stored.
    QVERIFY(dialog->Check1->isChecked());
    QCOMPARE(dialog->txtIP->text(), QStringLiteral("www.example.jp"));
    QVERIFY(m_started.isEmpty());
    QCOMPARE(m_settings.pingIp, QStringLiteral("127.0.0.1"));
}

void tst_frmPing::consoleOnLinux()
{
    m_context->os = TargetOs::Linux;
    // File output is not ticked, so a terminal is needed as well as ping; xterm is the one this
    // machine offers.
    m_context->lookup = Machine({{"ping", "/usr/bin/ping"}, {"xterm", "/usr/bin/xterm"}});
    ScriptedPrompt prompt;
    auto dialog = open(PingMode::Ping, QStringLiteral("10.0.0.1"));
    // Clearing the box asks for a numeric run, which shows up below as "-n" ahead of the "--".
    dialog->chkPing->setChecked(false);
    run(*dialog);
    QCOMPARE(m_started.size(), 1);
    QCOMPARE(m_started.first().program, QStringLiteral("/usr/bin/xterm"));
    QCOMPARE(m_started.first().arguments,
             (QStringList{"-hold", "-e", "/usr/bin/ping", "-c", "4", "-n", "--", "10.0.0.1"}));
    QVERIFY(prompt.messages.isEmpty());
    QCOMPARE(m_settings.pingIp, QStringLiteral("10.0.0.1"));
}

void tst_frmPing::missingTerminalKeepsTheDialog()
{
    m_context->os = TargetOs::Linux;
    // The tool is found and no terminal is, so the message can only be about the terminal.
    m_context->lookup = Machine({{"traceroute", "/usr/sbin/traceroute"}});
    ScriptedPrompt prompt;
    auto dialog = open(PingMode::Tracert, QStringLiteral("10.0.0.1"));
    run(*dialog);
    QCOMPARE(prompt.messages.size(), 1);
    QVERIFY(prompt.messages.first().text.contains(QStringLiteral("端末ｴﾐｭﾚｰﾀ")));
    // Nothing could be planned, so the dialog stays open and the user can still switch to file
    // output.
    QVERIFY(dialog->isVisible());
    QVERIFY(m_started.isEmpty());
    QCOMPARE(m_settings.pingIp, QStringLiteral("127.0.0.1"));
}

void tst_frmPing::failedStartIsTold()
{
    // Set after init, this reaches the dialog through the recorded start.
    m_startFailure = QStringLiteral("cmd.exe を起動できませんでした。");
    ScriptedPrompt prompt;
    auto dialog = open(PingMode::Ping, QStringLiteral("10.0.0.1"));
    run(*dialog);
    // The start was tried once, unlike with a missing terminal, where the dialog never gets that
    // far.
    QCOMPARE(m_started.size(), 1);
    QCOMPARE(prompt.messages.size(), 1);
    QCOMPARE(prompt.messages.first().text, m_startFailure);
    QCOMPARE(prompt.messages.first().icon, MsgIcon::Stop);
    // Once a start has been tried the dialog closes, even when the start failed and was reported.
    QVERIFY(!dialog->isVisible());
}

// The dialog consists of widgets, so this test needs a full QApplication and not the main without
// a GUI.
QTEST_MAIN(tst_frmPing)
#include "tst_frmPing.moc"
