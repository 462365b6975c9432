#pragma once
// The dialog ｻｰﾊﾞｰに接続: a ClickHouse server's host, port, database, cluster,
// user and password, the last five servers to choose from and whether to keep
// the password in the desktop's key store. 接続 checks the server off the
// window's thread (ServerConnector) with the busy pointer on; ｷｬﾝｾﾙ, Esc or the
// close box during the check cancel it and close the dialog at once (the step
// ends on its thread by itself, its result dropped). A failure shows the error report and
// leaves the dialog open with its values; a table WWW that is missing is made
// when the user agrees. Modal, created for each use.
#include "analyzer/connect/ServerConnection.h"
#include "analyzer/connect/ServerConnector.h"
#include "common/BusyPointer.h"
#include <QDialog>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quilvo {

class PasswordKeyStore;
class RecentServers;
class SettingsStore;
struct ConnectionFields;

class frmConnect : public QDialog {
    Q_OBJECT
public:
    // store outlives the dialog; readTimeout is that of every request to the server.
    frmConnect(SettingsStore &store, std::chrono::milliseconds readTimeout, QWidget *parent = nullptr);
    ~frmConnect() override;

    // After the dialog was accepted: the server checked. Empty otherwise.
    std::optional<ServerConnection> connection() const { return m_connection; }

    QComboBox *cboRecent;
    QLineEdit *txtHost;
    QLineEdit *txtPort;
    QLineEdit *txtDatabase;
    QLineEdit *txtCluster;
    QLineEdit *txtUser;
    QLineEdit *txtPassword;
    QCheckBox *chkSave;
    QLabel *lblStatus;
    QPushButton *cmdConnect;
    QPushButton *cmdCancel;

public slots:
    // During a check: cancels it too.
    void reject() override;

private:
    enum class Activity { Idle, ReadingPassword, Checking, SavingPassword };
    // What a step off the thread leaves; shared with it, so that a step still
    // running when the dialog goes writes into no dialog.
    struct StepResult {
        std::optional<ServerConnector::Table> table;
        std::optional<ServerConnection> connection;
        QString failure;
    };

    QLayout *BuildFields();
    QLayout *BuildButtons();
    void ShowFields(const ConnectionFields &fields);
    ConnectionFields Fields() const;
    void RecentChosen(int index);
    void Connect();
    void Inspected();
    void Opened();
    void KeepPassword();
    void ShowFailure();
    void RunOffThread(std::function<void(StepResult &)> step, void (frmConnect::*then)());
    void SetActivity(Activity activity, const QString &status = {});

    SettingsStore &m_store;
    const std::chrono::milliseconds m_readTimeout;
    std::unique_ptr<RecentServers> m_recent;
    PasswordKeyStore *m_keyStore;
    Activity m_activity = Activity::Idle;
    std::optional<BusyPointer> m_busy;
    std::shared_ptr<ServerConnector> m_connector;
    std::shared_ptr<StepResult> m_result; // of the step running or last run
    std::optional<ServerConnection> m_connection;
    // The key whose password the key store or the session gave, and that password: forgotten when the box
    // is cleared, written again only when changed.
    QString m_keptKey;
    QString m_keptPassword;
    int m_passwordReads = 0; // the number of the latest lookup
};

// Shows the dialog over parent: the connection when the user connected, else
// nullopt. The recent servers are read from and written to store.
std::optional<ServerConnection> ConnectToServer(QWidget *parent, SettingsStore &store,
                                                std::chrono::milliseconds readTimeout = std::chrono::seconds(30));

} // namespace quilvo
