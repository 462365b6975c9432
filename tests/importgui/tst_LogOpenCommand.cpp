// The log-file open command in the main window: the command line and the
// file dialog, the data-window confirmation, cancel by 中止 and at the file
// check, error reports during the import and the command's own error box.
#include "ImportGuiFixture.h"
#include "analyzer/import/LogOpenCommand.h"
#include "analyzer/import/PrgFrm.h"
#include "analyzer/shell/MainMenus.h"
#include "analyzer/shell/MainStatusBar.h"
#include "analyzer/shell/MainToolBar.h"
#include "analyzer/state/SaveFileText.h"
#include "common/ErrorReport.h"
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

using namespace quilvo;
using namespace quilvo::test;

namespace {

const QString kCaption = QStringLiteral("Quilvo(NCSA)");

// Closes itself by name into log, so the closing order can be checked.
class DataWindow : public QWidget {
public:
    DataWindow(const QString &name, QStringList &log) : m_name(name), m_log(log) {}

protected:
    void closeEvent(QCloseEvent *event) override
    {
        m_log.append(m_name);
        QWidget::closeEvent(event);
    }

private:
    QString m_name;
    QStringList &m_log;
};

void VerifyNothingLoaded(ImportMain &window)
{
    QCOMPARE(window.state().DataState, DataSource::Nothing);
    QCOMPARE(window.windowTitle(), kCaption);
    QCOMPARE(window.statusPanels()->Panel2(), NoSaveFileText());
    QVERIFY(!window.menus().mnuFileSave->isEnabled());
    QVERIFY(!window.toolBar()->save->isEnabled());
    QCOMPARE(window.allAddressViews, 0);
}

} // namespace

class LogOpenCommandTest : public QObject {
    Q_OBJECT
private slots:
    void commandLineImport();
    void fileDialog_data();
    void fileDialog();
    void dataWindowConfirmation_data();
    void dataWindowConfirmation();
    void cancelByButton_data();
    void cancelByButton();
    void failedStep_data();
    void failedStep();
    void notNcsaSecondFile_data();
    void notNcsaSecondFile();
    void openErrorBox();
};

// A log named on the command line is read: caption, both panels, the saved
// name proposal, the save commands and the rows of the working file.
void LogOpenCommandTest::commandLineImport()
{
    ImportFixture f;
    const QString log = f.WriteLog(QStringLiteral("nc031201.log"), f.Line(1) + f.Line(2) + "\r\n" + f.Line(3, 11));
    const auto window = f.Open({log});

    QCOMPARE(window->windowTitle(), kCaption + QLatin1Char(':'));
    QCOMPARE(window->statusPanels()->Panel1(), QStringLiteral("【2000.10.10～2000.10.11】総ﾚｺｰﾄﾞ数 3件"));
    QCOMPARE(f.state.DbName, f.WorkingFile());
    QCOMPARE(f.state.SaveFileName, window->settings().dataPath2 + QStringLiteral("nc031201.mdb"));
    QCOMPARE(window->statusPanels()->Panel2(),
             SaveFileText(QStringLiteral("nc031201.mdb"), QFileInfo(f.WorkingFile()).size()));
    QCOMPARE(f.state.DataState, DataSource::WorkingFile);
    QCOMPARE(f.state.TotalRecords, 3);
    QVERIFY(f.state.LogPeriod.has_value());
    QVERIFY(window->toolBar()->save->isEnabled());
    QVERIFY(window->menus().mnuFileSave->isEnabled());
    QVERIFY(window->menus().mnuFileSaveAs->isEnabled());
    QCOMPARE(window->allAddressViews, 1);
    QCOMPARE(StoredUrls(f.WorkingFile()), QStringList({"/p1.htm", "/p2.htm", "/p3.htm"}));
    QCOMPARE(Query(f.WorkingFile(), "SELECT count(*) FROM sqlite_master WHERE type = 'index'"), QStringList{"3"});
    QVERIFY(window->isEnabled());
    QVERIFY(!ProgressDialog());
    QCOMPARE(f.prompt.busyDepth, 0);
    QVERIFY(f.prompt.messages.isEmpty());
}

// The file dialog: its request, FileTypInd and dataPath from the answer,
// and the first name alone deciding whether anything is read.
void LogOpenCommandTest::fileDialog_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QStringList>("urls");
    QTest::newRow("two files") << QStringList{"a.log", "b.log"} << 2 << QStringList{"/p1.htm", "/p2.htm"};
    QTest::newRow("upper-case .LOG") << QStringList{"A.LOG"} << 0 << QStringList{"/p1.htm"};
    QTest::newRow("first name without .log") << QStringList{"a.txt", "b.log"} << 0 << QStringList{};
    QTest::newRow("dialog cancelled") << QStringList{} << 0 << QStringList{};
}

void LogOpenCommandTest::fileDialog()
{
    QFETCH(QStringList, names);
    QFETCH(int, filter);
    QFETCH(QStringList, urls);
    ImportFixture f;
    const QString start = f.env.dir() + QStringLiteral("start/");
    QDir().mkpath(start);
    f.store.Write(QStringLiteral("Settings"), QStringLiteral("dataPath"), start);
    QStringList paths;
    for (qsizetype i = 0; i < names.size(); ++i)
        paths.append(f.WriteLog(names[i], f.Line(int(i) + 1)));
    f.prompt.fileAnswers.enqueue({paths, filter});
    const auto window = f.Open();
    window->menus().mnuFileOpen->trigger();

    QCOMPARE(f.prompt.fileRequests.size(), 1);
    const OpenFileRequest &request = f.prompt.fileRequests.first();
    QCOMPARE(request.directory, start);
    QCOMPARE(request.filters, QStringList({"ﾛｸﾞﾌｧｲﾙ型式 (*.log)", "IIS4-ﾛｸﾞﾌｧｲﾙ型式 (*.log*)", "全ての型式 (*.*)"}));
    QCOMPARE(request.selectedFilter, 1);
    QCOMPARE(request.initialName, QStringLiteral("*.log*"));
    QVERIFY(request.multiple);
    QVERIFY(f.prompt.messages.isEmpty());

    const bool answered = !paths.isEmpty();
    QCOMPARE(window->settings().fileTypInd, answered ? filter : 1);
    QCOMPARE(window->settings().dataPath, answered ? f.env.dir() + QStringLiteral("logs/") : start);
    if (urls.isEmpty()) {
        QVERIFY(!QFile::exists(f.WorkingFile()));
        VerifyNothingLoaded(*window);
        return;
    }
    QCOMPARE(f.state.FileList, paths);
    QCOMPARE(StoredUrls(f.WorkingFile()), urls);
    QCOMPARE(f.state.TotalRecords, urls.size());
    QCOMPARE(f.state.DataState, DataSource::WorkingFile);
}

// Open data windows: Cancel keeps them and the chosen period; OK closes them
// last to first (windows captioned with the program's title stay) and
// returns to the whole period.
void LogOpenCommandTest::dataWindowConfirmation_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("cancel") << int(Cancel);
    QTest::newRow("ok") << int(Ok);
}

void LogOpenCommandTest::dataWindowConfirmation()
{
    QFETCH(int, answer);
    ImportFixture f;
    const auto window = f.Open();
    QStringList closed;
    for (const QString &title :
         {QStringLiteral("一覧1"), QStringLiteral("Quilvo(NCSA) 情報"), QStringLiteral("一覧2")}) {
        auto *widget = new DataWindow(title, closed);
        widget->setWindowTitle(title);
        window->mdiArea()->addSubWindow(widget)->show();
    }
    PeriodSelection chosen;
    chosen.StartPos = 2;
    chosen.EndPos = 3;
    window->viewState().ApplyPeriod({std::nullopt, chosen, {QStringLiteral("1 = 1"), {}}});
    f.prompt.messageAnswers.enqueue(answer);
    window->menus().mnuFileOpen->trigger();

    QCOMPARE(f.prompt.messages.size(), 1);
    QCOMPARE(f.prompt.messages.first().title, QStringLiteral("確認"));
    QCOMPARE(f.prompt.messages.first().text, QStringLiteral("現在作業中のﾃﾞｰﾀを閉じます。"));
    QCOMPARE(f.prompt.messages.first().buttons, MsgButtons::OkCancel);
    if (answer == Cancel) {
        QVERIFY(closed.isEmpty());
        QCOMPARE(window->viewState().PeriodSelection().StartPos, 2);
        QVERIFY(f.prompt.fileRequests.isEmpty());
        return;
    }
    QCOMPARE(closed, QStringList({"一覧2", "一覧1"}));
    QVERIFY(window->viewState().PeriodSelection().isWholePeriod());
    QVERIFY(window->viewState().PeriodCondition().isEmpty());
    QCOMPARE(f.prompt.fileRequests.size(), 1);
}

// 中止 pressed when the file starts: the question comes after the next
// stored row. Yes keeps that row and leaves the loaded state as it was;
// No reads on to the end.
void LogOpenCommandTest::cancelByButton_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("rows");
    QTest::newRow("yes") << int(Yes) << 1;
    QTest::newRow("no") << int(No) << 5;
}

void LogOpenCommandTest::cancelByButton()
{
    QFETCH(int, answer);
    QFETCH(int, rows);
    ImportFixture f;
    QByteArray lines;
    for (int n = 1; n <= 5; ++n)
        lines += f.Line(n);
    f.prompt.fileAnswers.enqueue({{f.WriteLog(QStringLiteral("a.log"), lines)}, 0});
    f.prompt.messageAnswers.enqueue(answer);
    const auto window = f.Open();
    window->ToolOn(true);
    const CancelPress press(*window);
    window->menus().mnuFileOpen->trigger();

    QVERIFY(press.pressed);
    QVERIFY(press.mainDisabled);
    QVERIFY(window->isEnabled());
    QCOMPARE(f.prompt.messages.size(), 1);
    QCOMPARE(f.prompt.messages.first().title, QStringLiteral("読込中止"));
    QCOMPARE(StoredUrls(f.WorkingFile()).size(), rows);
    QCOMPARE(Query(f.WorkingFile(), "SELECT count(*) FROM sqlite_master WHERE type = 'index'"), QStringList{"3"});
    QVERIFY(!f.state.ReadCancel);
    QCOMPARE(f.prompt.busyDepth, 0);
    if (answer == Yes) {
        VerifyNothingLoaded(*window);
        QVERIFY(window->statusPanels()->Panel1().isEmpty());
        QVERIFY(!window->toolBar()->ToolCmd[0]->isEnabled());
        QVERIFY(!window->menus().mnuViewDataWWW->isEnabled());
    } else {
        QCOMPARE(f.state.DataState, DataSource::WorkingFile);
        QCOMPARE(f.state.TotalRecords, 5);
        QVERIFY(window->toolBar()->ToolCmd[0]->isEnabled());
    }
}

// A malformed line goes to the error report: Ignore skips it and stores the
// rest; Abort closes the main window, whose shutdown removes the working file.
void LogOpenCommandTest::failedStep_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("ignore") << int(Ignore);
    QTest::newRow("abort") << int(Abort);
}

void LogOpenCommandTest::failedStep()
{
    QFETCH(int, answer);
    ImportFixture f;
    const QString log = f.WriteLog(QStringLiteral("a.log"), f.Line(1) + "10.0.0.9 - - no time here\r\n" + f.Line(3));
    f.prompt.messageAnswers.enqueue(answer);
    const auto window = f.Open({log});

    QCOMPARE(f.prompt.messages.size(), 1);
    QCOMPARE(f.prompt.messages.first().buttons, MsgButtons::AbortRetryIgnore);
    QVERIFY2(f.prompt.messages.first().text.startsWith(log + QStringLiteral(":2: ")),
             qPrintable(f.prompt.messages.first().text));
    if (answer == Abort) {
        QVERIFY(!window->isVisible());
        QVERIFY(!QFile::exists(f.WorkingFile()));
        QCOMPARE(f.state.DataState, DataSource::Nothing);
        return;
    }
    QCOMPARE(StoredUrls(f.WorkingFile()), QStringList({"/p1.htm", "/p3.htm"}));
    QCOMPARE(window->statusPanels()->Panel1(), QStringLiteral("【2000.10.10】総ﾚｺｰﾄﾞ数 2件"));
    QCOMPARE(f.state.DataState, DataSource::WorkingFile);
}

// Three files, the second not an NCSA log: No skips it and the counter still
// counts it (3／3 for the third); Yes ends the import, keeping the first
// file's rows without loading them.
void LogOpenCommandTest::notNcsaSecondFile_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("urls");
    QTest::newRow("no") << int(No)
                        << QStringList{"Logﾃﾞｰﾀ読込中", "Logﾃﾞｰﾀ読込中.... (1／3)", "Logﾃﾞｰﾀ読込中.... (3／3)"}
                        << QStringList{"/p1.htm", "/p3.htm"};
    QTest::newRow("yes") << int(Yes) << QStringList{"Logﾃﾞｰﾀ読込中", "Logﾃﾞｰﾀ読込中.... (1／3)"}
                         << QStringList{"/p1.htm"};
}

void LogOpenCommandTest::notNcsaSecondFile()
{
    QFETCH(int, answer);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, urls);
    ImportFixture f;
    const QStringList files{f.WriteLog(QStringLiteral("a.log"), f.Line(1)),
                            f.WriteLog(QStringLiteral("b.log"), "just some text\r\n"),
                            f.WriteLog(QStringLiteral("c.log"), f.Line(3))};
    f.prompt.fileAnswers.enqueue({files, 0});
    f.prompt.messageAnswers.enqueue(answer);
    const auto window = f.Open();
    const CaptionRecorder recorder;
    window->menus().mnuFileOpen->trigger();

    QCOMPARE(f.prompt.messages.size(), 1);
    QCOMPARE(f.prompt.messages.first().title, QStringLiteral("読込ｴﾗｰ"));
    QCOMPARE(recorder.captions, captions);
    QCOMPARE(StoredUrls(f.WorkingFile()), urls);
    if (answer == Yes)
        VerifyNothingLoaded(*window);
    else
        QCOMPARE(f.state.TotalRecords, 2);
}

// A failure in the command's own steps: the "ｵｰﾌﾟﾝｴﾗｰ" box, and the steps
// after the failing one do not run.
void LogOpenCommandTest::openErrorBox()
{
    ImportFixture f;
    const QString log = f.WriteLog(QStringLiteral("a.log"), f.Line(1));
    f.prompt.fileAnswers.enqueue({{log}, 0});
    const auto window = f.Open();
    window->onView = [] { throw StepError(QStringLiteral("view failed"), 3021); };
    window->menus().mnuFileOpen->trigger();

    QCOMPARE(f.prompt.messages.size(), 1);
    QCOMPARE(f.prompt.messages.first().title, QStringLiteral("ｵｰﾌﾟﾝｴﾗｰ"));
    QCOMPARE(f.prompt.messages.first().text, QStringLiteral("予期しないエラーが発生しました。\n(view failed)(ｴﾗｰｺｰﾄﾞ3021)"));
    QCOMPARE(f.prompt.messages.first().icon, MsgIcon::Stop);
    QCOMPARE(f.prompt.messages.first().buttons, MsgButtons::Ok);
    QCOMPARE(f.state.DataState, DataSource::Nothing);
    QCOMPARE(window->windowTitle(), kCaption);
}

QTEST_MAIN(LogOpenCommandTest)
#include "tst_LogOpenCommand.moc"
