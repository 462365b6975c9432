// The main window on a real ClickHouse server: ｻｰﾊﾞｰに接続 through its
// dialog (the caption, status panel 2, the totals and period of the server;
// the password in no message and no settings file, also when the connection
// is refused), 上書き保存 / 名前を付けて保存
// writing the server's rows into a file, and the log import appending to the
// server's table once.
#include "../tally/TallyFixture.h"
#include "MainWindowFixture.h"
#include "analyzer/logdb/SafeFileCopy.h"
#include "analyzer/browse/LogListModel.h"
#include "analyzer/browse/frmDataGrid.h"
#include "analyzer/connect/frmConnect.h"
#include "analyzer/shell/MainStatusBar.h"
#include "analyzer/state/AnalyzerSettings.h"
#include "analyzer/shell/MainToolBar.h"
#include "analyzer/store/ClickHouseStore.h"
#include "analyzer/store/FileStore.h"
#include "support/ClickHouseServer.h"
#include "support/ProgressCancel.h"
#include "support/ServerRows.h"
#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QElapsedTimer>
#include <QTcpServer>

using namespace quilvo;
using namespace quilvo::test;

namespace {

constexpr int kRows = 500;

// The main window with its real commands; ending the process and the shell's
// "Open" do nothing here.
class ServerMain : public frmMain {
public:
    using frmMain::frmMain;
    using frmMain::LogOpen;
    using frmMain::MdbOpen;

protected:
    bool OpenWithShell(const QString &) override { return true; }
    void EndProcess() override {}
};

QString PeriodText(const std::optional<LogPeriod> &period)
{
    return period ? period->first.toString(Qt::ISODate) + QLatin1Char('/') + period->last.toString(Qt::ISODate)
                  : QStringLiteral("none");
}

// Every file under folder that holds text.
QStringList FilesHolding(const QString &folder, const QByteArray &text)
{
    QStringList holding;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            holding << file.fileName();
    }
    return holding;
}

// A port of 127.0.0.1 on which nothing listens.
int FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// Closes dialog once its check has reported a refusal and given its buttons back.
void CloseWhenReported(QPointer<frmConnect> dialog, const ScriptedPrompt &prompt)
{
    if (!dialog)
        return;
    if (prompt.messages.isEmpty() || !dialog->cmdConnect->isEnabled())
        QTimer::singleShot(20, [dialog, &prompt] { CloseWhenReported(dialog, prompt); });
    else
        dialog->reject();
}

// Once the connection dialog shows: types endpoint's server into it and
// presses 接続. Refused: the report's answer キャンセル goes back to the
// dialog, which is then closed.
void AnswerConnectDialog(const ClickHouseEndpoint &endpoint, const ScriptedPrompt &prompt, bool refused)
{
    auto *dialog = qobject_cast<frmConnect *>(QApplication::activeModalWidget());
    if (!dialog) {
        QTimer::singleShot(20, [=, &prompt] { AnswerConnectDialog(endpoint, prompt, refused); });
        return;
    }
    dialog->txtHost->setText(endpoint.host);
    dialog->txtPort->setText(QString::number(endpoint.port));
    dialog->txtDatabase->setText(endpoint.database);
    dialog->txtUser->setText(endpoint.user);
    dialog->txtPassword->setText(endpoint.password);
    dialog->chkSave->setChecked(false);
    dialog->cmdConnect->click();
    if (!refused)
        return;
    CloseWhenReported(dialog, prompt);
}

} // namespace

class TestFrmMainServer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void connect_data();
    void connect();
    void saveWritesServerRows_data();
    void saveWritesServerRows();
    void saveCancelledLeavesTarget();
    void importAppendsOnce();
    void appendTakesOnlyWhatIsNew();
    void importKeepsWindowAliveWhileServerSilent_data();
    void importKeepsWindowAliveWhileServerSilent();
    void importReportsServerSilentPastTimeout();
    void fileOpenEndsConnection();

private:
    // A main window of f connected to the server as the keeper user; null when it failed.
    std::unique_ptr<ServerMain> Connected(Fixture &f);

    std::unique_ptr<ClickHouseServer> m_server;
    TestEnvironment m_files;
    QString m_file; // the server's rows, in time order
};

void TestFrmMainServer::initTestCase()
{
    if (const QString why = ClickHouseServer::MissingReason(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QString error;
    m_server = ClickHouseServer::Start(error);
    QVERIFY2(m_server, qPrintable(error));
    m_file = MakeServerFixture(m_server->endpoint(), m_files.dir(), kRows, 5);
}

std::unique_ptr<ServerMain> TestFrmMainServer::Connected(Fixture &f)
{
    auto window = std::make_unique<ServerMain>(f.state, f.store, QStringList{});
    window->Load();
    QCoreApplication::sendPostedEvents(window.get(), QEvent::MetaCall);
    QTimer::singleShot(0, [this, &f] {
        AnswerConnectDialog(m_server->endpointOf(QLatin1String(ClickHouseServer::kPasswordUser),
                                                 QLatin1String(ClickHouseServer::kPassword)),
                            f.prompt, false);
    });
    window->toolBar()->server->trigger();
    // The list window has read its first rows: nothing of the server is wanted any more.
    const auto *list = window->findChild<frmDataGrid *>();
    if (!list || !QTest::qWaitFor([list] { return list->model()->value(0, 0).isValid(); }, 10'000))
        return nullptr;
    return window;
}

void TestFrmMainServer::connect_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("serverDown");
    QTest::addColumn<bool>("connected");
    QTest::newRow("right password") << QString::fromLatin1(ClickHouseServer::kPassword) << false << true;
    QTest::newRow("wrong password") << QStringLiteral("not-the-password") << false << false;
    QTest::newRow("server down") << QString::fromLatin1(ClickHouseServer::kPassword) << true << false;
}

void TestFrmMainServer::connect()
{
    QFETCH(QString, password);
    QFETCH(bool, serverDown);
    QFETCH(bool, connected);
    Fixture f;
    auto window = std::make_unique<ServerMain>(f.state, f.store, QStringList{});
    window->Load();
    QCoreApplication::sendPostedEvents(window.get(), QEvent::MetaCall);
    ClickHouseEndpoint endpoint = m_server->endpointOf(QLatin1String(ClickHouseServer::kPasswordUser), password);
    if (serverDown)
        endpoint.port = FreePort();
    const QString location = QStringLiteral("clickhouse://%1@127.0.0.1:%2/default")
                                 .arg(QLatin1String(ClickHouseServer::kPasswordUser))
                                 .arg(endpoint.port);
    if (!connected)
        f.prompt.messageAnswers << Cancel;
    QTimer::singleShot(0, [&] { AnswerConnectDialog(endpoint, f.prompt, !connected); });
    window->menus().mnuFileConnect->trigger();

    if (connected) {
        FileStore file(m_file);
        // The all-address list of the server opened, its caption after the main window's.
        QVERIFY2(window->windowTitle().startsWith(QStringLiteral("Quilvo(NCSA):") + location + QStringLiteral(" - [全")),
                 qPrintable(window->windowTitle()));
        QVERIFY(window->windowTitle().contains(QStringLiteral("500件")));
        QCOMPARE(window->statusPanels()->Panel2(), location);
        QCOMPARE(f.state.DataState, DataSource::Server);
        QCOMPARE(f.state.TotalRecords, qint64(kRows));
        QCOMPARE(PeriodText(f.state.LogPeriod), PeriodText(file.readPeriod({})));
        QVERIFY(window->statusPanels()->Panel1().contains(QStringLiteral("500")));
        QVERIFY(window->menus().mnuFileSave->isEnabled());
        QVERIFY(window->server());
        QVERIFY(f.prompt.messages.isEmpty());
    } else {
        QCOMPARE(f.prompt.messages.size(), 1);
        QCOMPARE(f.prompt.messages.first().title, QStringLiteral("ｻｰﾊﾞｰ接続ｴﾗｰ"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Quilvo(NCSA)"));
        QCOMPARE(f.state.DataState, DataSource::Nothing);
        QVERIFY(!window->server());
    }
    window->close();
    for (const AskedMessage &message : f.prompt.messages) {
        QVERIFY2(!message.text.contains(password), qPrintable(message.text));
        QVERIFY(!message.title.contains(password));
    }
    QVERIFY(!window->windowTitle().contains(password));
    QVERIFY(!window->statusPanels()->Panel1().contains(password));
    QVERIFY(!window->statusPanels()->Panel2().contains(password));
    // The settings the window stored at its close: the location may be there, never the password.
    QCOMPARE(FilesHolding(f.env.path(), password.toUtf8()), QStringList());
}

void TestFrmMainServer::saveWritesServerRows_data()
{
    QTest::addColumn<bool>("saveAs");
    QTest::newRow("上書き保存") << false;
    QTest::newRow("名前を付けて保存") << true;
}

void TestFrmMainServer::saveWritesServerRows()
{
    QFETCH(bool, saveAs);
    Fixture f;
    const auto window = Connected(f);
    QVERIFY(window);
    QCOMPARE(f.state.DataState, DataSource::Server);
    const QString target = f.env.dir() + QStringLiteral("copy.mdb");
    if (saveAs) {
        f.prompt.saveAnswers.enqueue(target);
        window->menus().mnuFileSaveAs->trigger();
        QCOMPARE(f.state.SaveFileName, target);
    } else {
        f.state.SaveFileName = target;
        window->toolBar()->save->trigger();
    }
    QVERIFY2(f.prompt.messages.isEmpty(), qPrintable(f.prompt.messages.value(0).text));
    FileStore copy(target);
    QCOMPARE(copy.countRecords({}), qint64(kRows));
    const std::unique_ptr<LogStore> server = OpenClickHouseStore(m_server->endpoint());
    QCOMPARE(StoredRows(copy), StoredRows(*server));
    // Still connected: the caption and panel 2 name the server.
    QVERIFY(window->windowTitle().contains(QStringLiteral("clickhouse://")));
    QVERIFY(window->statusPanels()->Panel2().startsWith(QStringLiteral("clickhouse://")));
    QVERIFY(!QFile::exists(PartFileOf(target)));
}

// 中止 while the server says nothing: the target as it was, nothing left
// beside it, and the next save writes it.
void TestFrmMainServer::saveCancelledLeavesTarget()
{
    Fixture f;
    const auto window = Connected(f);
    QVERIFY(window);
    QCOMPARE(f.state.DataState, DataSource::Server);
    const QString target = f.env.dir() + QStringLiteral("copy.mdb");
    {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier copy");
    }
    f.state.SaveFileName = target;
    m_server->pause();
    QTimer::singleShot(0, &PressCancelWhenShown);
    QElapsedTimer clock;
    clock.start();
    window->menus().mnuFileSave->trigger();
    const qint64 elapsed = clock.elapsed();
    m_server->resume();
    QVERIFY2(elapsed >= 900 && elapsed < 15000, qPrintable(QString::number(elapsed)));
    QVERIFY2(f.prompt.messages.isEmpty(), qPrintable(f.prompt.messages.value(0).text));
    QFile old(target);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("earlier copy"));
    old.close();
    QVERIFY(!QFile::exists(PartFileOf(target)));
    QVERIFY(window->isEnabled());

    window->menus().mnuFileSave->trigger();
    QVERIFY2(f.prompt.messages.isEmpty(), qPrintable(f.prompt.messages.value(0).text));
    QCOMPARE(FileStore(target).countRecords({}), qint64(kRows));
}

void TestFrmMainServer::importAppendsOnce()
{
    Fixture f;
    const auto window = Connected(f);
    QVERIFY(window);
    QCOMPARE(f.state.DataState, DataSource::Server);
    const qint64 before = f.state.TotalRecords;
    const QString log = f.env.dir() + QStringLiteral("late.log");
    {
        QFile file(log);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("10.1.1.1 - - [02/Mar/2026:10:00:00 +0000] \"GET /late.htm HTTP/1.1\" 200 10\n"
                   "10.1.1.2 - - [02/Mar/2026:11:00:00 +0000] \"GET /late.htm HTTP/1.1\" 200 20\n"
                   "10.1.1.3 - - [03/Mar/2026:12:00:00 +0000] \"GET /later.htm HTTP/1.1\" 404 30\n");
    }
    f.state.FileList = QStringList{log};
    f.prompt.messageAnswers << Ok; // 現在作業中のﾃﾞｰﾀを閉じます。
    window->LogOpen(LoadMode::CommandLine);
    QCOMPARE(f.prompt.messages.size(), 1);
    f.prompt.messages.clear();
    QVERIFY2(f.prompt.messages.isEmpty(), qPrintable(f.prompt.messages.value(0).text));
    const std::unique_ptr<LogStore> server = OpenClickHouseStore(m_server->endpoint());
    QCOMPARE(server->countRecords({}), before + 3);
    QCOMPARE(f.state.TotalRecords, before + 3);
    QCOMPARE(PeriodText(f.state.LogPeriod), PeriodText(server->readPeriod({})));
    QCOMPARE(f.state.LogPeriod->last.date(), QDate(2026, 3, 3));
    QCOMPARE(f.state.DataState, DataSource::Server);
    QVERIFY(window->windowTitle().contains(QStringLiteral("clickhouse://")));
    QVERIFY(!QFile::exists(WorkingFilePath(f.state)));
}

// ﾛｸﾞの追加読込 on a server: the log's lines once, the same log again adds
// nothing and is named as read already.
void TestFrmMainServer::appendTakesOnlyWhatIsNew()
{
    Fixture f;
    const auto window = Connected(f);
    QVERIFY(window);
    const qint64 before = f.state.TotalRecords;
    const QString log = f.env.dir() + QStringLiteral("live log.log");
    {
        QFile file(log);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("10.1.1.1 - - [04/Mar/2026:10:00:00 +0000] \"GET /live.htm HTTP/1.1\" 200 10\n"
                   "10.1.1.2 - - [04/Mar/2026:11:00:00 +0000] \"GET /live.htm HTTP/1.1\" 200 20\n");
    }
    for (const QString &expected :
         {QStringLiteral("新しい行 2行を追加しました。"),
          QStringLiteral("新しい行 0行を追加しました。\r\n\r\n以下のﾌｧｲﾙは読込済のためｽｷｯﾌﾟしました。\r\n") + log}) {
        f.prompt.messages.clear();
        f.prompt.messageAnswers << Ok; // 現在作業中のﾃﾞｰﾀを閉じます。
        f.prompt.fileAnswers.enqueue({{log}, 0});
        emit window->menus().mnuFile->aboutToShow();
        QVERIFY(window->menus().mnuFileAppend->isEnabled());
        window->menus().mnuFileAppend->trigger();
        QCOMPARE(f.prompt.messages.size(), 2);
        QCOMPARE(f.prompt.messages.last().text, expected);
        QCOMPARE(OpenClickHouseStore(m_server->endpoint())->countRecords({}), before + 2);
        QCOMPARE(f.state.TotalRecords, before + 2);
        QCOMPARE(f.state.DataState, DataSource::Server);
    }
    // A copy saved from the server knows what the server's ledger knows.
    const QString copy = f.env.dir() + QStringLiteral("appended copy.mdb");
    f.prompt.saveAnswers.enqueue(copy);
    window->menus().mnuFileSaveAs->trigger();
    QVERIFY2(f.prompt.messages.size() == 2, qPrintable(f.prompt.messages.last().text));
    FileStore saved(copy);
    QCOMPARE(saved.countRecords({}), before + 2);
    const Ledger ledger = saved.ledger();
    QCOMPARE(ledger.size(), size_t(1));
    QCOMPARE(ledger.front().log, log);
    QCOMPARE(ledger.front().linesTaken, qint64(2));
}

// A server that says nothing for two seconds during an import (log形式ﾌｧｲﾙを
//開く, ﾛｸﾞの追加読込): the window's event loop runs on meanwhile, and the rows
// arrive once the server answers again.
void TestFrmMainServer::importKeepsWindowAliveWhileServerSilent_data()
{
    QTest::addColumn<bool>("append");
    QTest::newRow("log形式ﾌｧｲﾙを開く") << false;
    QTest::newRow("ﾛｸﾞの追加読込") << true;
}

void TestFrmMainServer::importKeepsWindowAliveWhileServerSilent()
{
    QFETCH(bool, append);
    Fixture f;
    const auto window = Connected(f);
    QVERIFY(window);
    const qint64 before = OpenClickHouseStore(m_server->endpoint())->countRecords({});
    const QString log = f.env.dir() + QStringLiteral("silent.log");
    {
        QFile file(log);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(append ? "10.2.2.1 - - [05/Mar/2026:10:00:00 +0000] \"GET /quiet.htm HTTP/1.1\" 200 10\n"
                          : "10.2.2.2 - - [06/Mar/2026:10:00:00 +0000] \"GET /quiet.htm HTTP/1.1\" 200 10\n");
    }
    f.prompt.messageAnswers << Ok; // 現在作業中のﾃﾞｰﾀを閉じます。
    int ticks = 0;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&ticks] { ++ticks; });
    m_server->pause();
    QTimer::singleShot(2'000, [this] { m_server->resume(); });
    clock.start(100);
    if (append) {
        f.prompt.fileAnswers.enqueue({{log}, 0});
        emit window->menus().mnuFile->aboutToShow();
        window->menus().mnuFileAppend->trigger();
    } else {
        f.state.FileList = QStringList{log};
        window->LogOpen(LoadMode::CommandLine);
    }
    clock.stop();
    m_server->resume();
    // Twenty ticks in the two silent seconds: the window kept answering.
    QVERIFY2(ticks >= 15, qPrintable(QString::number(ticks)));
    QCOMPARE(OpenClickHouseStore(m_server->endpoint())->countRecords({}), before + 1);
    QCOMPARE(f.state.DataState, DataSource::Server);
}

// A server silent past the read timeout during an import: the error report
// comes (asked on the window's thread while the import waits on its own),
// the window answered meanwhile, and the server's table is as it was.
void TestFrmMainServer::importReportsServerSilentPastTimeout()
{
    Fixture f;
    f.store.Write(QLatin1String(settings::kSettings), QStringLiteral("ServerTimeout"), QStringLiteral("2"));
    const auto window = Connected(f);
    QVERIFY(window);
    const qint64 before = OpenClickHouseStore(m_server->endpoint())->countRecords({});
    const QString log = f.env.dir() + QStringLiteral("never.log");
    {
        QFile file(log);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("10.3.3.3 - - [07/Mar/2026:10:00:00 +0000] \"GET /never.htm HTTP/1.1\" 200 10\n");
    }
    f.prompt.messageAnswers << Ok << Abort; // 現在作業中のﾃﾞｰﾀを閉じます。, then the report
    int ticks = 0;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&ticks] { ++ticks; });
    m_server->pause();
    clock.start(100);
    QElapsedTimer elapsed;
    elapsed.start();
    f.state.FileList = QStringList{log};
    window->LogOpen(LoadMode::CommandLine);
    clock.stop();
    m_server->resume();
    QVERIFY2(elapsed.elapsed() < 12'000, qPrintable(QString::number(elapsed.elapsed())));
    QVERIFY2(ticks >= 15, qPrintable(QString::number(ticks)));
    QVERIFY2(f.prompt.messages.size() >= 2, qPrintable(QString::number(f.prompt.messages.size())));
    QCOMPARE(f.prompt.messages[1].title, QStringLiteral("実行時ｴﾗｰが発生しました"));
    QCOMPARE(f.prompt.messages[1].buttons, MsgButtons::AbortRetryIgnore);
    QVERIFY2(f.prompt.messages[1].text.startsWith(QStringLiteral("ｻｰﾊﾞｰから応答がありません。")) &&
                 f.prompt.messages[1].text.contains(QStringLiteral("did not answer within 2 s")),
             qPrintable(f.prompt.messages[1].text));
    QCOMPARE(OpenClickHouseStore(m_server->endpoint())->countRecords({}), before);
}

// A database file opened while connected replaces the server: the file's
// totals and name, and no connection left.
void TestFrmMainServer::fileOpenEndsConnection()
{
    Fixture f;
    const auto window = Connected(f);
    QVERIFY(window);
    QVERIFY(window->server());
    const QString saved = f.env.dir() + QStringLiteral("saved.mdb");
    QVERIFY(QFile::copy(m_file, saved));
    f.state.FileList = QStringList{saved};
    f.prompt.messageAnswers << Ok; // 現在作業中のﾃﾞｰﾀを閉じます。
    window->MdbOpen(LoadMode::CommandLine);
    QCOMPARE(f.prompt.messages.size(), 1);
    f.prompt.messages.clear();
    QVERIFY2(f.prompt.messages.isEmpty(), qPrintable(f.prompt.messages.value(0).text));
    QCOMPARE(f.state.DataState, DataSource::SavedFile);
    QCOMPARE(f.state.DbName, saved);
    QCOMPARE(f.state.TotalRecords, qint64(kRows));
    QVERIFY(!window->server());
    QVERIFY(!window->windowTitle().contains(QStringLiteral("clickhouse://")));
    QVERIFY(!window->statusPanels()->Panel2().contains(QStringLiteral("clickhouse://")));
}

QTEST_MAIN(TestFrmMainServer)
#include "tst_frmMainServer.moc"
