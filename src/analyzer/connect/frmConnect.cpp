/*
 * Runs the log-in to a ClickHouse server as a small state machine: SetActivity changes the
 * activity and with it which controls work and whether the busy pointer shows. Connect turns the
 * fields into an endpoint and a ServerConnector; RunOffThread then runs two steps on worker
 * threads, first the inspection, then the opening, and Inspected and Opened take up the results on
 * the dialog's thread. Opened remembers the server and hands over to KeepPassword, which ends in
 * accept. Late answers from a worker or the key store are recognised by the activity, the result
 * pointer or the lookup number, and dropped.
 */
#include "analyzer/connect/frmConnect.h"
#include "analyzer/connect/ConnectionFields.h"
#include "analyzer/connect/PasswordKeyStore.h"
#include "analyzer/connect/RecentServers.h"
#include "common/ErrorReport.h"
#include "common/Prompt.h"
#include "common/SettingsStore.h"
#include "common/gui/WindowCentre.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace quilvo {

namespace {

const QString kTitle = QStringLiteral("ｻｰﾊﾞｰに接続");
// Room for a host name or a location of the list without cutting it.
constexpr int kFieldChars = 36;

// The width is counted in characters, so it follows the font: at an average of 7 pixels a
// character, 36 of them give a minimum of 252 pixels.
QLineEdit *NamedEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * kFieldChars);
    return edit;
}

} // namespace

// The initialiser list loads m_recent and makes m_keyStore before the body runs, because
// BuildFields fills the combo box from the one and RecentChosen(0) needs both. With recent servers
// the first entry is shown and its password looked up; with none the fields come from a default
// ClickHouseEndpoint.
frmConnect::frmConnect(SettingsStore &store, std::chrono::milliseconds readTimeout, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      cboRecent(new QComboBox(this)), txtHost(NamedEdit(QStringLiteral("txtHost"), this)),
      txtPort(NamedEdit(QStringLiteral("txtPort"), this)), txtDatabase(NamedEdit(QStringLiteral("txtDatabase"), this)),
      txtCluster(NamedEdit(QStringLiteral("txtCluster"), this)), txtUser(NamedEdit(QStringLiteral("txtUser"), this)),
      txtPassword(NamedEdit(QStringLiteral("txtPassword"), this)),
      chkSave(new QCheckBox(QStringLiteral("ﾊﾟｽﾜｰﾄﾞを保存する"), this)), lblStatus(new QLabel(this)),
      cmdConnect(new QPushButton(QStringLiteral("接続"), this)),
      cmdCancel(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this)), m_store(store), m_readTimeout(readTimeout),
      m_recent(std::make_unique<RecentServers>(RecentServers::Load(store))), m_keyStore(new PasswordKeyStore(this))
{
    setObjectName(QStringLiteral("frmConnect"));
    setWindowTitle(kTitle);
    setModal(true);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(BuildFields(), 1);
    layout->addLayout(BuildButtons());
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(cboRecent, &QComboBox::activated, this, &frmConnect::RecentChosen);
    connect(cmdConnect, &QPushButton::clicked, this, &frmConnect::Connect);
    connect(cmdCancel, &QPushButton::clicked, this, &frmConnect::reject);
    if (m_recent->entries().empty())
        ShowFields(FieldsOfEndpoint(ClickHouseEndpoint{}));
    else
        RecentChosen(0);
    if (parent)
        CentreOnOwner(*this);
    else
        CentreOnScreen(*this);
}

// A running step holds its own references to the connector and the result, so it may end after the
// dialog is gone. m_connector is set whenever the activity is Checking, because Connect makes it
// first.
frmConnect::~frmConnect()
{
    if (m_activity == Activity::Checking)
        m_connector->cancel();
}

QLayout *frmConnect::BuildFields()
{
    cboRecent->setObjectName(QStringLiteral("cboRecent"));
    // The items keep the order of entries(), because RecentChosen uses the combo box index as an
    // index into that list.
    for (const ClickHouseEndpoint &endpoint : m_recent->entries())
        cboRecent->addItem(ClickHouseLocationText(endpoint));
    cboRecent->setEnabled(cboRecent->count() > 0);
    cboRecent->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The validator keeps letters out while typing but lets an empty field stand, so text() can
    // still return something that is no port number.
    txtPort->setValidator(new QIntValidator(1, 65535, txtPort));
    txtPassword->setEchoMode(QLineEdit::Password);
    chkSave->setObjectName(QStringLiteral("chkSave"));
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    QPalette blue = lblStatus->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    lblStatus->setPalette(blue);
    // One line of room, so that a status coming and going never resizes the dialog.
    lblStatus->setMinimumHeight(lblStatus->fontMetrics().height());

    auto *grid = new QGridLayout;
    const std::pair<const char *, QWidget *> rows[] = {
        {"接続履歴", cboRecent},       {"ﾎｽﾄ", txtHost},   {"ﾎﾟｰﾄ", txtPort},        {"ﾃﾞｰﾀﾍﾞｰｽ", txtDatabase},
        {"ｸﾗｽﾀｰ(省略可)", txtCluster}, {"ﾕｰｻﾞｰ", txtUser}, {"ﾊﾟｽﾜｰﾄﾞ", txtPassword},
    };
    int row = 0;
    for (const auto &[caption, field] : rows) {
        auto *label = new QLabel(QString::fromUtf8(caption), this);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    }
    grid->addWidget(chkSave, row++, 1);
    // The seven rows of the table take 0 to 6 and chkSave takes 7, so the status lands in row 8,
    // across both columns.
    grid->addWidget(lblStatus, row, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    return grid;
}

QLayout *frmConnect::BuildButtons()
{
    auto *column = new QVBoxLayout;
    cmdConnect->setObjectName(QStringLiteral("cmdConnect"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // 接続 is the default: Enter in a field connects, as the user expects of a log-in.
    cmdConnect->setDefault(true);
    // Push buttons in a dialog are auto-default: without this, ｷｬﾝｾﾙ would become the default
    // while it has the focus, and Enter would cancel instead of connecting.
    cmdCancel->setAutoDefault(false);
    column->addWidget(cmdConnect);
    column->addWidget(cmdCancel);
    column->addStretch();
    return column;
}

void frmConnect::ShowFields(const ConnectionFields &fields)
{
    txtHost->setText(fields.host);
    txtPort->setText(fields.port);
    txtDatabase->setText(fields.database);
    txtCluster->setText(fields.cluster);
    txtUser->setText(fields.user);
    txtPassword->setText(fields.password);
}

ConnectionFields frmConnect::Fields() const
{
    // Filled by position, so the order here must match that of ConnectionFields.
    return {txtHost->text(),    txtPort->text(), txtDatabase->text(),
            txtCluster->text(), txtUser->text(), txtPassword->text()};
}

// Puts a recent server into the fields and asks the key store for its password, which the callback
// fills in. An index outside the list is ignored, and so is a choice made during a check or a
// password save.
void frmConnect::RecentChosen(int index)
{
    if (index < 0 || std::size_t(index) >= m_recent->entries().size() ||
        (m_activity != Activity::Idle && m_activity != Activity::ReadingPassword))
        return;
    const ClickHouseEndpoint &endpoint = m_recent->entries()[std::size_t(index)];
    // Needed for the call from the constructor. setCurrentIndex does not emit activated, so this
    // does not lead back into RecentChosen.
    cboRecent->setCurrentIndex(index);
    ShowFields(FieldsOfEndpoint(endpoint));
    chkSave->setChecked(false);
    // Until the lookup answers, no password counts as kept. If the user connects before that,
    // KeepPassword writes the password when the box is ticked and leaves the key store alone when
    // it is not.
    m_keptKey.clear();
    m_keptPassword.clear();
    const QString key = PasswordKeyStore::KeyOf(endpoint);
    SetActivity(Activity::ReadingPassword, QStringLiteral("保存されたﾊﾟｽﾜｰﾄﾞを読み込んでいます..."));
    // Only the answer for the latest choice counts: the user may choose again before one comes.
    const int read = ++m_passwordReads;
    m_keyStore->read(key, [this, key, read](const PasswordKeyStore::Answer &answer) {
        // Two choices in a row make lookups 1 and 2: answer 1 finds m_passwordReads at 2 and is
        // dropped, although the activity is still ReadingPassword. The activity test keeps a late
        // answer from ending a check that Connect has begun meanwhile.
        if (m_activity != Activity::ReadingPassword || read != m_passwordReads)
            return;
        SetActivity(Activity::Idle);
        QString error;
        // The error text goes unused: fields that make no endpoint here only mean that the user is
        // in the middle of typing.
        const std::optional<ClickHouseEndpoint> shown = EndpointOfFields(Fields(), error);
        // The user may have typed in the meantime: a password typed, or another server, stays as it is.
        if (!shown || PasswordKeyStore::KeyOf(*shown) != key || !txtPassword->text().isEmpty())
            return;
        if (answer.outcome == PasswordKeyStore::Outcome::Done || answer.outcome == PasswordKeyStore::Outcome::Session) {
            txtPassword->setText(answer.password);
            chkSave->setChecked(true);
            // Remembered as a pair, so that KeepPassword can tell an unchanged password from one
            // to write or to forget.
            m_keptKey = key;
            m_keptPassword = answer.password;
        }
    });
}

// Starts a check with the fields as they are now, both for the button and for a retry after a
// failure. Fields that make no endpoint are reported, and the dialog stays as it was.
void frmConnect::Connect()
{
    // A password still being looked up does not hold the user up: what is typed is what connects.
    if (m_activity != Activity::Idle && m_activity != Activity::ReadingPassword)
        return;
    QString error;
    std::optional<ClickHouseEndpoint> endpoint = EndpointOfFields(Fields(), error);
    if (!endpoint) {
        prompt().message(kTitle, error, MsgIcon::Exclamation, MsgButtons::Ok);
        return;
    }
    endpoint->readTimeout = m_readTimeout;
    // Made anew for each attempt, and before the activity becomes Checking: reject and the
    // destructor call cancel on it in that state, and RunOffThread passes it to the worker.
    m_connector = std::make_shared<ServerConnector>(*endpoint);
    SetActivity(Activity::Checking, QStringLiteral("ｻｰﾊﾞｰに接続しています..."));
    RunOffThread([connector = m_connector](StepResult &result) { result.table = connector->inspect(); },
                 &frmConnect::Inspected);
}

// Second stage of the check. A missing table is made only with the user's consent; a refusal
// returns the dialog to Idle with its values. Creating and opening share one step, so an error in
// either reaches Opened as a single failure.
void frmConnect::Inspected()
{
    if (!m_result->failure.isEmpty()) {
        ShowFailure();
        return;
    }
    const bool create = m_result->table == ServerConnector::Table::Missing;
    if (create && !AskCreateTable(m_connector->endpoint())) {
        SetActivity(Activity::Idle);
        return;
    }
    RunOffThread(
        [create, connector = m_connector](StepResult &result) {
            if (create)
                connector->createTable();
            result.connection = connector->open();
        },
        &frmConnect::Opened);
}

void frmConnect::Opened()
{
    if (!m_result->failure.isEmpty()) {
        ShowFailure();
        return;
    }
    m_connection = std::move(m_result->connection);
    {
        // The server is remembered only here, after it was opened, so a failed attempt does not
        // enter the list. The block ends the batch before the key store is asked.
        const SettingsBatch batch(m_store);
        m_recent->Remember(m_connection->endpoint);
        m_recent->Store(m_store);
    }
    KeepPassword();
}

void frmConnect::KeepPassword()
{
    const ClickHouseEndpoint &endpoint = m_connection->endpoint;
    const QString key = PasswordKeyStore::KeyOf(endpoint);
    auto done = [this](const PasswordKeyStore::Answer &answer) {
        // ｷｬﾝｾﾙ during the save has set the activity to Idle; without this test the late answer
        // would accept a dialog already rejected.
        if (m_activity != Activity::SavingPassword)
            return;
        SetActivity(Activity::Idle);
        if (chkSave->isChecked() && answer.outcome == PasswordKeyStore::Outcome::Unavailable)
            prompt().message(kTitle, SessionOnlyNotice(answer.detail), MsgIcon::Information, MsgButtons::Ok);
        // Reached whatever the outcome: a key store that fails does not cost the user the
        // connection.
        accept();
    };
    // A ticked box with an empty password counts as not keeping, so a password kept earlier for
    // this server is forgotten.
    const bool keep = chkSave->isChecked() && !endpoint.password.isEmpty();
    const bool kept = key == m_keptKey;
    // The key store is asked only for what the user changed: a desktop may ask to unlock it each time.
    if (keep ? kept && endpoint.password == m_keptPassword : !kept) {
        accept();
        return;
    }
    SetActivity(Activity::SavingPassword, keep ? QStringLiteral("ﾊﾟｽﾜｰﾄﾞを保存しています...")
                                               : QStringLiteral("保存したﾊﾟｽﾜｰﾄﾞを削除しています..."));
    if (keep)
        m_keyStore->write(key, endpoint.password, done);
    else
        m_keyStore->forget(key, done);
}

void frmConnect::ShowFailure()
{
    // Idle comes first: it takes the busy pointer away before the message, and Connect would
    // return at once on a retry if the activity were still Checking.
    SetActivity(Activity::Idle);
    const QString failure = m_result->failure;
    if (prompt().message(QStringLiteral("ｻｰﾊﾞｰ接続ｴﾗｰ"), failure, MsgIcon::Stop, MsgButtons::RetryCancel) == Retry)
        Connect();
}

// Runs step on a new thread and then calls the given method on the dialog's thread. A step must
// touch only its StepResult and what it captured, not the dialog, and reports failure by throwing
// StepError.
void frmConnect::RunOffThread(std::function<void(StepResult &)> step, void (frmConnect::*then)())
{
    m_result = std::make_shared<StepResult>();
    // Owned by no one: it deletes itself when the step is done, also after the dialog went.
    QThread *worker = QThread::create([step = std::move(step), result = m_result, connector = m_connector] {
        try {
            step(*result);
        } catch (const StepError &error) {
            // Inspected and Opened recognise a failure by this text not being empty. The
            // connection is dropped with it, so a failed step hands none over.
            result->failure = connector->cancelled() ? QStringLiteral("cancelled") : error.description();
            result->connection.reset();
        }
    });
    // Only the step the dialog waits for: after a cancel the dialog has gone on without it.
    connect(worker, &QThread::finished, this, [this, then, result = m_result] {
        if (m_activity == Activity::Checking && result == m_result)
            (this->*then)();
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // Started after both connections are made, so that even a very short step cannot finish
    // unheard.
    worker->start();
}

// The one place that sets m_activity, so that fields, buttons, status and pointer agree with it.
// ｷｬﾝｾﾙ is not touched and stays usable throughout. Called without a status, it clears the label.
void frmConnect::SetActivity(Activity activity, const QString &status)
{
    m_activity = activity;
    lblStatus->setText(status);
    const bool editable = activity == Activity::Idle || activity == Activity::ReadingPassword;
    for (QWidget *field : std::initializer_list<QWidget *>{cboRecent, txtHost, txtPort, txtDatabase, txtCluster,
                                                           txtUser, txtPassword, chkSave})
        field->setEnabled(editable);
    // Must follow the loop, which enables the combo box even when there are no recent servers to
    // choose from.
    cboRecent->setEnabled(editable && cboRecent->count() > 0);
    cmdConnect->setEnabled(editable);
    const bool busy = activity == Activity::Checking;
    if (busy && !m_busy)
        m_busy.emplace();
    else if (!busy)
        m_busy.reset();
}

// Going to Idle makes the callbacks of a running step or password save drop their answers. The
// connection is cleared because a cancel during the password save comes after Opened has already
// set it, and connection() must be empty for a rejected dialog.
void frmConnect::reject()
{
    if (m_activity == Activity::Checking)
        m_connector->cancel();
    SetActivity(Activity::Idle);
    m_connection.reset();
    QDialog::reject();
}

std::optional<ServerConnection> ConnectToServer(QWidget *parent, SettingsStore &store,
                                                std::chrono::milliseconds readTimeout)
{
    frmConnect dialog(store, readTimeout, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.connection();
}

} // namespace quilvo
