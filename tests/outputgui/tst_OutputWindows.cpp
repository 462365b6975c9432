/*
 * Tests the output dialog and the CSV output of the list window by clicking the real widgets, then
 * compares the window's file with the one the command-line export writes. All tests share one
 * database, one settings object and one store in the test directory, so a test that changes a
 * setting has to put it back. The recorded messages and the stored file names are cleared before
 * each test. Modal dialogs block their caller, so prompt answers are queued beforehand and the
 * dialog is filled by a timer that fires inside its event loop.
 */
#include "../output/OutputFixture.h"
#include "analyzer/browse/BrowseContext.h"
#include "analyzer/browse/DataGrid.h"
#include "analyzer/browse/ListControlPanel.h"
#include "analyzer/browse/ViewConditions.h"
#include "analyzer/browse/frmDataGrid.h"
#include "analyzer/output/OutputCommand.h"
#include "analyzer/output/frmCSV.h"
#include "common/SettingsStore.h"
#include "support/CliRunner.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace quilvo;

namespace {

// A file that can't be opened reads as empty, so missing output makes the callers' content checks
// fail.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers left by an earlier step are dropped, so the queue holds exactly these, in the order the
// questions will be asked.
void Answer(test::ScriptedPrompt &prompt, std::initializer_list<int> answers)
{
    prompt.messageAnswers.clear();
    for (const int answer : answers)
        prompt.messageAnswers.enqueue(answer);
}

// Fills the output dialog once it is shown: CSV, name, heading, then OK.
void FillDialogSoon(const QString &name, bool heading)
{
    // The timer fires once an event loop runs, which here is the loop of the modal dialog, so this
    // must be called before the command that opens it. Name and heading are captured by value
    // because the function has returned by then.
    QTimer::singleShot(0, qApp, [name, heading] {
        auto *dialog = qobject_cast<frmCSV *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // CSV comes first: the dialog starts on hard copy, with the file controls disabled.
        dialog->Opt[1]->click();
        dialog->Check1->setChecked(heading);
        dialog->cmbFile->setEditText(name);
        dialog->Cmd[0]->click();
    });
}

} // namespace

class tst_OutputWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void dialogTexts();
    void choiceEnablesFileControls();
    void okNamesTheFileAndKeepsHistory();
    void browseSetsCsvPath();
    void listWindowCsvEqualsCli_data();
    void listWindowCsvEqualsCli();

private:
    frmDataGrid *OpenList(ViewKind kind);

    test::TestEnvironment env;
    test::ScriptedPrompt prompt;
    SettingsStore store{kAnalyzerApplication};
    ApplicationState app;
    ViewState view;
    AnalyzerSettings settings;
    // Built from the members above, which must stay ahead of it: members are constructed in
    // declaration order and destroyed in reverse.
    BrowseContext context{app, view, settings, store, [](const QString &) {}, [] { return AccessFilter::All; }};
    QMdiArea area;
};

void tst_OutputWindows::initTestCase()
{
    app = MakeApplicationState(env.dir(), env.dir(), {});
    app.DbName = env.dir() + QStringLiteral("out.mdb");
    test::MakeOutputFixture(app.DbName);
    settings = AnalyzerSettings::Load(store, env.dir());
    // A bare file name typed into the dialog then lands in the test directory.
    settings.csvPath = env.dir();
    app.DisplayedFields = SetDisplayedFields(settings.ryakuField);
    area.resize(900, 600);
    area.show();
}

void tst_OutputWindows::init()
{
    prompt.messages.clear();
    // The history test counts entries, so names stored by an earlier test must not remain.
    store.Delete(QLatin1String(settings::kCsvList));
}

// The area owns the window once it is added, so callers must not delete the returned pointer. The
// query goes into the shared view state before the window, built on the same context, opens its
// view.
frmDataGrid *tst_OutputWindows::OpenList(ViewKind kind)
{
    view.ViewQuery(kind) = ViewQueryRow::ForCondition(BuildKindCondition(kind, {}).condition);
    auto *w = new frmDataGrid(context);
    w->OpenView(kind);
    area.addSubWindow(w)->showNormal();
    return w;
}

// Texts must match character for character, half-width kana included. They also fix the indexes
// the other tests click by: Opt 0 is hard copy and 1 is CSV; Cmd 0 is OK, 1 Cancel and 2 browse.
void tst_OutputWindows::dialogTexts()
{
    OutputState state;
    frmCSV dialog(state, settings, store, nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("出力選択"));
    QCOMPARE(dialog.Opt[0]->text(), QStringLiteral("表示内容をハードコピー（画面印刷）します。"));
    QCOMPARE(dialog.Opt[1]->text(), QStringLiteral("表示内容をCSV形式(ﾃｷｽﾄ)で出力します。"));
    QCOMPARE(dialog.Check1->text(), QStringLiteral("見出し行付加"));
    QVERIFY(dialog.Check1->isChecked());
    QCOMPARE(dialog.Label1->text(), QStringLiteral("ﾌｧｲﾙ名："));
    QCOMPARE(dialog.Cmd[0]->text(), QStringLiteral("OK"));
    QCOMPARE(dialog.Cmd[1]->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    QCOMPARE(dialog.Cmd[2]->text(), QStringLiteral("参照"));
}

void tst_OutputWindows::choiceEnablesFileControls()
{
    OutputState state;
    // A choice left from an earlier run: the constructor must reset it to Nothing, or closing the
    // dialog without OK would repeat that output.
    state.choice = OutputChoice::CsvFile;
    frmCSV dialog(state, settings, store, nullptr);
    QCOMPARE(state.choice, OutputChoice::Nothing);
    QVERIFY(dialog.Opt[0]->isChecked());
    for (QWidget *control : std::initializer_list<QWidget *>{dialog.Cmd[2], dialog.Label1, dialog.Check1, dialog.cmbFile})
        QVERIFY(!control->isEnabled());
    dialog.Opt[1]->click();
    for (QWidget *control : std::initializer_list<QWidget *>{dialog.Cmd[2], dialog.Label1, dialog.Check1, dialog.cmbFile})
        QVERIFY(control->isEnabled());
    dialog.Opt[0]->click();
    dialog.Cmd[0]->click();
    QCOMPARE(state.choice, OutputChoice::HardCopy);
}

void tst_OutputWindows::okNamesTheFileAndKeepsHistory()
{
    WriteList(store, QLatin1String(settings::kCsvList), QStringLiteral("List"), {QStringLiteral("old.csv")});
    OutputState state;
    {
        // The block destroys the dialog first, so the checks after it read what remains in the
        // state and the store.
        frmCSV dialog(state, settings, store, nullptr);
        QCOMPARE(dialog.cmbFile->count(), 1);
        QCOMPARE(dialog.cmbFile->currentText(), QString());
        dialog.Opt[1]->click();
        dialog.Check1->setChecked(false);
        dialog.cmbFile->setEditText(QStringLiteral("report"));
        // Queued before the click, because the dialog must already be accepted when click()
        // returns.
        Answer(prompt, {Yes});
        dialog.Cmd[0]->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QCOMPARE(state.choice, OutputChoice::CsvFile);
    // "report" gets the CSV directory in front and ".csv" behind, while the history keeps
    // "report.csv" without the directory, newest first.
    QCOMPARE(state.CsvFileName, env.dir() + QStringLiteral("report.csv"));
    QVERIFY(!state.CsvHeading);
    QCOMPARE(ReadList(store, QLatin1String(settings::kCsvList), QStringLiteral("List"), 10),
             (QStringList{"report.csv", "old.csv"}));
    // Cancel: nothing chosen, the history still stored.
    frmCSV again(state, settings, store, nullptr);
    QCOMPARE(again.cmbFile->count(), 2);
    again.Cmd[1]->click();
    QCOMPARE(state.choice, OutputChoice::Nothing);
}

void tst_OutputWindows::browseSetsCsvPath()
{
    OutputState state;
    frmCSV dialog(state, settings, store, nullptr);
    dialog.Opt[1]->click();
    prompt.saveAnswers.enqueue(QStringLiteral("/elsewhere/dir/picked.csv"));
    dialog.Cmd[2]->click();
    QCOMPARE(prompt.fileRequests.last().filters,
             (QStringList{"CSV型式 (*.csv)", "ﾃｷｽﾄ型式 (*.txt)", "全ての型式 (*.*)"}));
    QCOMPARE(dialog.cmbFile->currentText(), QStringLiteral("/elsewhere/dir/picked.csv"));
    // The combo box keeps the whole path; the setting takes the directory part with its trailing
    // slash.
    QCOMPARE(settings.csvPath, QStringLiteral("/elsewhere/dir/"));
    // The settings are shared, so later tests would otherwise write to the picked directory.
    settings.csvPath = env.dir();
    dialog.reject();
}

// Two rows give each flag both of its values; the other two combinations are not run.
void tst_OutputWindows::listWindowCsvEqualsCli_data()
{
    QTest::addColumn<bool>("heading");
    QTest::addColumn<bool>("allColumns");
    QTest::newRow("heading, chosen columns") << true << false;
    QTest::newRow("no heading, all columns") << false << true;
}

void tst_OutputWindows::listWindowCsvEqualsCli()
{
    QFETCH(bool, heading);
    QFETCH(bool, allColumns);
    frmDataGrid *list = OpenList(ViewKind::AllAddresses);
    // Checked limits the list to the chosen columns, hence the negation.
    list->panel()->Check1->setChecked(!allColumns);
    QStringList opened;
    OutputCommand command(context, [&opened](const QString &path) { return opened.append(path), true; }, {});
    const QString name = QStringLiteral("window.csv");
    // Both rows write the same name; without this, a file from the previous row could pass for new
    // output.
    QFile::remove(env.dir() + name);
    FillDialogSoon(name, heading);
    Answer(prompt, {Yes, No}); // write it; don't open it
    command.Run(*list);
    const QByteArray window = ReadAll(env.dir() + name);
    // The parameters column (a comma, a CR LF) shows only with every column.
    QCOMPARE(window.contains("\"a=1,b=2\""), allColumns);
    // Three line ends are common to both rows. The heading adds a line, and the parameters column
    // adds the CR LF inside its value, so each row arrives at four for a different reason.
    QCOMPARE(window.count("\r\n"), 3 + (heading ? 1 : 0) + (allColumns ? 1 : 0));

    QStringList args{QStringLiteral("export"), app.DbName, env.dir() + QStringLiteral("cli.csv")};
    if (heading)
        args.append(QStringLiteral("--heading"));
    if (allColumns)
        args.append(QStringLiteral("--all-columns"));
    const test::CliResult cli = test::RunCli(args, &env);
    QCOMPARE(cli.exitCode, 0);
    // Compared byte for byte, so quoting, encoding and line ends must agree as well.
    QCOMPARE(ReadAll(env.dir() + QStringLiteral("cli.csv")), window);
    area.closeAllSubWindows();
}

QTEST_MAIN(tst_OutputWindows)
#include "tst_OutputWindows.moc"
