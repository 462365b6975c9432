// The connection dialog driven headless against a server of the test's own:
// what it shows, a connection accepted (the recent server kept, the password
// neither in the settings file nor in a message, kept for the session where
// no key store runs), a refusal that leaves the dialog open with its values,
// a missing table made on the user's yes, and ｷｬﾝｾﾙ during a check of a
// server that never answers.
#include "analyzer/connect/ConnectionFields.h"
#include "analyzer/connect/PasswordKeyStore.h"
#include "analyzer/connect/RecentServers.h"
#include "analyzer/connect/frmConnect.h"
#include "analyzer/store/ClickHouseTable.h"
#include "common/SettingsStore.h"
#include "common/gui/ApplicationLook.h"
#include "connect/ConnectFixture.h"
#include "support/ClickHouseServer.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace quilvo;
using quilvo::test::ClickHouseServer;

namespace {

const QString kPassword = QString::fromLatin1(ClickHouseServer::kPassword);
const QString kWrongPassword = QStringLiteral("Wr0ng-pa55-in-the-dialog");
constexpr int kCheckMs = 20'000; // a check of the test's server, with room for a loaded machine

bool SaveShotIfAsked(QWidget &widget, const QString &name)
{
    const QString dir = qEnvironmentVariable("QUILVO_SHOT_DIR");
    if (dir.isEmpty())
        return true;
    return widget.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Shown, once the password of the newest recent server has been looked up.
void ShowReady(frmConnect &dialog)
{
    dialog.show();
    QTRY_VERIFY(dialog.lblStatus->text().isEmpty());
}

// The fields typed, the password not to be kept.
void Fill(frmConnect &dialog, const ConnectionFields &fields)
{
    dialog.chkSave->setChecked(false);
    dialog.txtHost->setText(fields.host);
    dialog.txtPort->setText(fields.port);
    dialog.txtDatabase->setText(fields.database);
    dialog.txtCluster->setText(fields.cluster);
    dialog.txtUser->setText(fields.user);
    dialog.txtPassword->setText(fields.password);
}

ConnectionFields Shown(const frmConnect &dialog)
{
    return {dialog.txtHost->text(),    dialog.txtPort->text(), dialog.txtDatabase->text(),
            dialog.txtCluster->text(), dialog.txtUser->text(), dialog.txtPassword->text()};
}

bool operator==(const ConnectionFields &a, const ConnectionFields &b)
{
    return a.host == b.host && a.port == b.port && a.database == b.database && a.cluster == b.cluster &&
           a.user == b.user && a.password == b.password;
}

} // namespace

class tst_frmConnect : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void showsJapaneseLabelsAndDefaults();
    void connectsAndKeepsServerWithoutPassword();
    void refusalKeepsDialogOpenWithValues();
    void missingTableMadeOnYes();
    void cancelDuringCheckClosesAtOnce();
    void recentChoiceShowsItsServer();

private:
    ConnectionFields keeper(const QString &database, const QString &password = kPassword) const;

    const ClickHouseServer &server() const { return *m_servers.server; }

    test::TestEnvironment m_env;
    test::ConnectServers m_servers;
};

ConnectionFields tst_frmConnect::keeper(const QString &database, const QString &password) const
{
    ClickHouseEndpoint endpoint = m_servers.keeper(database);
    endpoint.password = password;
    return FieldsOfEndpoint(endpoint);
}

void tst_frmConnect::initTestCase()
{
    // No key store of this machine's user is ever touched: none answers here, as in CI.
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray("unix:path=") + m_env.path().toUtf8() + "/no-bus");
    ApplyUiFont();
    if (const QString why = ClickHouseServer::MissingReason(); !why.isEmpty())
        QSKIP(qPrintable(why));
    const QString error = m_servers.start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    ClickHouseClient admin(server().endpoint());
    test::FreshDatabase(admin, QStringLiteral("logs"));
    ClickHouseEndpoint logs = server().endpoint();
    logs.database = QStringLiteral("logs");
    ClickHouseTable(logs).create(admin);
}

void tst_frmConnect::showsJapaneseLabelsAndDefaults()
{
    SettingsStore store(kAnalyzerApplication);
    frmConnect dialog(store, std::chrono::seconds(30));
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("ｻｰﾊﾞｰに接続"));
    QStringList labels;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        if (label->buddy())
            labels.append(label->text());
    QCOMPARE(labels, (QStringList{"接続履歴", "ﾎｽﾄ", "ﾎﾟｰﾄ", "ﾃﾞｰﾀﾍﾞｰｽ", "ｸﾗｽﾀｰ(省略可)", "ﾕｰｻﾞｰ", "ﾊﾟｽﾜｰﾄﾞ"}));
    QCOMPARE(dialog.chkSave->text(), QStringLiteral("ﾊﾟｽﾜｰﾄﾞを保存する"));
    QCOMPARE(dialog.cmdConnect->text(), QStringLiteral("接続"));
    QCOMPARE(dialog.cmdCancel->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    QVERIFY(Shown(dialog) == (ConnectionFields{"127.0.0.1", "8123", "default", "", "default", ""}));
    QCOMPARE(dialog.txtPassword->echoMode(), QLineEdit::Password);
    // Nothing to choose from before the first connection.
    QVERIFY(!dialog.cboRecent->isEnabled());
    QVERIFY(!dialog.chkSave->isChecked());
    QVERIFY(SaveShotIfAsked(dialog, QStringLiteral("frmConnect")));
}

void tst_frmConnect::connectsAndKeepsServerWithoutPassword()
{
    test::ScriptedPrompt prompt;
    SettingsStore store(kAnalyzerApplication);
    {
        frmConnect dialog(store, std::chrono::seconds(30));
        dialog.show();
        Fill(dialog, keeper(QStringLiteral("logs")));
        dialog.chkSave->setChecked(true);
        QTest::mouseClick(dialog.cmdConnect, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), kCheckMs);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const std::optional<ServerConnection> connection = dialog.connection();
        QVERIFY(connection);
        QCOMPARE(connection->location,
                 QStringLiteral("clickhouse://keeper@127.0.0.1:%1/logs").arg(server().httpPort()));
        QCOMPARE(connection->endpoint.password, kPassword);
        QCOMPARE(connection->store->countRecords({}), 0);
        // Without a key store the user is told that the password lasts for this session only.
        QCOMPARE(prompt.messages.size(), 1);
        QCOMPARE(prompt.messages[0].icon, MsgIcon::Information);
        QVERIFY2(prompt.messages[0].text.startsWith(SessionOnlyNotice({}).section(QLatin1Char('\n'), 0, 0)),
                 qPrintable(prompt.messages[0].text));
        QCOMPARE(prompt.busyDepth, 0);
    }
    const QByteArray bytes = test::AnalyzerSettingsBytes();
    QVERIFY(bytes.contains(QStringLiteral("keeper@127.0.0.1:%1/logs").arg(server().httpPort()).toUtf8()));
    QVERIFY(!bytes.contains(ClickHouseServer::kPassword));
    QVERIFY(!bytes.contains("s3cr"));
    for (const test::AskedMessage &message : prompt.messages)
        QVERIFY(!message.text.contains(kPassword));

    // The next dialog offers the server, its password from this session's memory.
    frmConnect again(store, std::chrono::seconds(30));
    again.show();
    QCOMPARE(again.cboRecent->count(), 1);
    QVERIFY(again.cboRecent->isEnabled());
    QCOMPARE(again.cboRecent->itemText(0),
             QStringLiteral("clickhouse://keeper@127.0.0.1:%1/logs").arg(server().httpPort()));
    QTRY_COMPARE(again.txtPassword->text(), kPassword);
    QVERIFY(again.chkSave->isChecked());
    QVERIFY(Shown(again) == keeper(QStringLiteral("logs")));
    QVERIFY(SaveShotIfAsked(again, QStringLiteral("frmConnect-recent")));
    // The same password again: nothing to keep anew, so nothing to tell.
    QTest::mouseClick(again.cmdConnect, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!again.isVisible(), kCheckMs);
    QVERIFY(again.connection());
    QCOMPARE(prompt.messages.size(), 1);

    // The box cleared: the password is forgotten, the next dialog has none.
    {
        frmConnect clearing(store, std::chrono::seconds(30));
        clearing.show();
        QTRY_VERIFY(clearing.chkSave->isChecked());
        clearing.chkSave->setChecked(false);
        QTest::mouseClick(clearing.cmdConnect, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!clearing.isVisible(), kCheckMs);
        QVERIFY(clearing.connection());
    }
    frmConnect forgotten(store, std::chrono::seconds(30));
    ShowReady(forgotten);
    QCOMPARE(forgotten.txtPassword->text(), QString());
    QVERIFY(!forgotten.chkSave->isChecked());
    QCOMPARE(prompt.messages.size(), 1);
}

void tst_frmConnect::refusalKeepsDialogOpenWithValues()
{
    test::ScriptedPrompt prompt;
    // 再試行 runs the check again; ｷｬﾝｾﾙ goes back to the dialog.
    prompt.messageAnswers << Retry << Cancel;
    SettingsStore store(kAnalyzerApplication);
    frmConnect dialog(store, std::chrono::seconds(30));
    ShowReady(dialog);
    const ConnectionFields typed = keeper(QStringLiteral("logs"), kWrongPassword);
    Fill(dialog, typed);
    QTest::mouseClick(dialog.cmdConnect, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(prompt.messages.size(), 2, kCheckMs);
    QTRY_VERIFY(dialog.cmdConnect->isEnabled());
    for (const test::AskedMessage &message : prompt.messages) {
        QCOMPARE(message.title, QStringLiteral("ｻｰﾊﾞｰ接続ｴﾗｰ"));
        QCOMPARE(message.buttons, MsgButtons::RetryCancel);
        QVERIFY2(message.text.startsWith(QStringLiteral("ﾕｰｻﾞｰ名またはﾊﾟｽﾜｰﾄﾞが正しくありません。\n(")),
                 qPrintable(message.text));
        QVERIFY(message.text.contains(QStringLiteral("Code: 193")));
        QVERIFY(!message.text.contains(kWrongPassword));
    }
    QVERIFY(dialog.isVisible());
    QVERIFY(Shown(dialog) == typed);
    QVERIFY(dialog.txtHost->isEnabled());
    QCOMPARE(prompt.busyDepth, 0);
    QVERIFY(!dialog.connection());
}

void tst_frmConnect::missingTableMadeOnYes()
{
    ClickHouseClient admin(server().endpoint());
    test::FreshDatabase(admin, QStringLiteral("empty"));
    test::ScriptedPrompt prompt;
    prompt.messageAnswers << Yes;
    SettingsStore store(kAnalyzerApplication);
    frmConnect dialog(store, std::chrono::seconds(30));
    ShowReady(dialog);
    Fill(dialog, keeper(QStringLiteral("empty")));
    QTest::mouseClick(dialog.cmdConnect, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), kCheckMs);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(prompt.messages.size(), 1);
    QCOMPARE(prompt.messages[0].buttons, MsgButtons::YesNo);
    QVERIFY(test::HasTableWww(admin, QStringLiteral("empty")));
    QVERIFY(dialog.connection());
}

void tst_frmConnect::cancelDuringCheckClosesAtOnce()
{
    test::ScriptedPrompt prompt;
    SettingsStore store(kAnalyzerApplication);
    frmConnect dialog(store, std::chrono::seconds(30));
    ShowReady(dialog);
    ConnectionFields silent = keeper(QStringLiteral("logs"));
    silent.port = QString::number(m_servers.silent.serverPort());
    Fill(dialog, silent);
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(dialog.cmdConnect, Qt::LeftButton);
    // The click returns at once: the check runs off the window's thread, the busy pointer on.
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(prompt.busyDepth, 1);
    QVERIFY(!dialog.cmdConnect->isEnabled());
    QVERIFY(!dialog.txtCluster->isEnabled());
    QVERIFY(dialog.cmdCancel->isEnabled());
    QTest::qWait(300);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.lblStatus->text(), QStringLiteral("ｻｰﾊﾞｰに接続しています..."));
    QVERIFY(SaveShotIfAsked(dialog, QStringLiteral("frmConnect-checking")));
    QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(prompt.busyDepth, 0);
    QVERIFY(!dialog.connection());
    // The cancelled step ends on its thread (the kill it sends to a server that answers nothing gives up after
    // 5 s) and says nothing then.
    QTest::qWait(6000);
    QVERIFY(prompt.messages.isEmpty());
    QCOMPARE(prompt.busyDepth, 0);
}

void tst_frmConnect::recentChoiceShowsItsServer()
{
    SettingsStore store(kAnalyzerApplication);
    RecentServers recent;
    ClickHouseEndpoint older;
    older.host = QStringLiteral("logs1.example");
    older.port = 18123;
    older.database = QStringLiteral("farm");
    older.cluster = QStringLiteral("shards");
    older.user = QStringLiteral("loguser");
    recent.Remember(older);
    recent.Remember(m_servers.keeper(QStringLiteral("logs")));
    recent.Store(store);
    frmConnect dialog(store, std::chrono::seconds(30));
    ShowReady(dialog);
    QCOMPARE(dialog.cboRecent->count(), 2);
    QCOMPARE(dialog.cboRecent->currentIndex(), 0);
    QCOMPARE(dialog.txtDatabase->text(), QStringLiteral("logs"));
    emit dialog.cboRecent->activated(1);
    QVERIFY(Shown(dialog) == (ConnectionFields{"logs1.example", "18123", "farm", "shards", "loguser", ""}));
    QVERIFY(!dialog.chkSave->isChecked());
    // Nothing kept for that server: the password stays empty once the key store has answered.
    ShowReady(dialog);
    QCOMPARE(dialog.txtPassword->text(), QString());
    QVERIFY(dialog.cmdConnect->isEnabled());
}

QTEST_MAIN(tst_frmConnect)
#include "tst_frmConnect.moc"
