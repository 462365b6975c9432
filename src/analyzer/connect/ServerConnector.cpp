/*
 * Checks one ClickHouse server step by step and then opens the log store on it. inspect tells
 * whether WWW is present; on Missing the caller has to run createTable before open, which does not
 * repeat the check. Calls to the server go through checked, which rewords their errors for the
 * user according to the step.
 */
#include "analyzer/connect/ServerConnector.h"
#include "analyzer/connect/ConnectionFailure.h"
#include "analyzer/store/ClickHouseError.h"
#include "analyzer/store/ClickHouseRows.h"
#include "analyzer/store/ClickHouseSql.h"
#include "analyzer/store/ClickHouseStore.h"
#include "common/Prompt.h"

namespace quilvo {

namespace {

// Called outside checked, since its text is already finished and would otherwise be worded a
// second time.
[[noreturn]] void Refuse(const QString &words, const QString &detail)
{
    throw StepError(ErrorReportText(words, detail), file_error::kCauseInDescription);
}

} // namespace

// Members are initialised in the order of their declaration, so m_endpoint must stay declared
// first: the other two are built from it, after the parameter has been moved from.
ServerConnector::ServerConnector(ClickHouseEndpoint endpoint)
    : m_endpoint(std::move(endpoint)), m_client(m_endpoint), m_table(m_endpoint)
{
}

template <typename Run> auto ServerConnector::checked(ConnectionStep step, Run &&run) -> decltype(run())
{
    try {
        return run();
    } catch (const StepError &error) {
        const auto *server = dynamic_cast<const ClickHouseError *>(&error);
        // A cancel can surface as another kind of error, so cancelled() is asked as well. The
        // error then goes on unchanged instead of being reported as a failed step.
        if (cancelled() || (server && server->kind() == ClickHouseError::Kind::Cancelled))
            throw;
        throw StepError(ConnectionFailureText(error, m_endpoint, step), file_error::kCauseInDescription);
    }
}

ServerConnector::Table ServerConnector::inspect()
{
    // The database travels with every request: a missing one or one the user may not enter fails here.
    checked(ConnectionStep::Connect, [this] { m_client.query("SELECT 1"); });
    if (!m_endpoint.cluster.isEmpty()) {
        const std::string sql =
            "SELECT count() FROM system.clusters WHERE cluster = " + ClickHouseString(m_endpoint.cluster);
        if (checked(ConnectionStep::CheckTable, [&] { return ClickHouseScalar(m_client, sql); }) == 0)
            Refuse(QStringLiteral("ｸﾗｽﾀｰ %1 がｻｰﾊﾞｰの設定にありません。").arg(m_endpoint.cluster),
                   QStringLiteral("system.clusters"));
    }
    // The right to create is looked at only when the table is missing, so a user with readonly = 1
    // still passes where WWW exists.
    if (!checked(ConnectionStep::CheckTable, [this] { return m_table.exists(m_client); })) {
        const QString refusal = checked(ConnectionStep::CheckTable, [this] { return creationRefusal(); });
        if (!refusal.isEmpty())
            Refuse(QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽ %1 にﾃｰﾌﾞﾙ WWW がなく、ﾕｰｻﾞｰ %2 にはそれを作成する権限がありません。")
                       .arg(m_endpoint.database, m_endpoint.user),
                   refusal);
        return Table::Missing;
    }
    checked(ConnectionStep::CheckColumns, [this] { m_table.check(m_client); });
    // Columns a user may see in system.columns but not read would fail the first count of the list window.
    checked(ConnectionStep::Connect, [this] { m_client.query("SELECT 1 FROM " + m_table.readName() + " LIMIT 0"); });
    return Table::Present;
}

// Returns the first hindering setting found: readonly = 2 gives "readonly = 2", while allow_ddl =
// 1 is passed over. Only these two settings are looked at; a right missing for another reason
// shows up in createTable.
QString ServerConnector::creationRefusal()
{
    for (const auto &row : ClickHouseRows(m_client, "SELECT name, value FROM system.settings WHERE name IN "
                                                    "('readonly', 'allow_ddl')")) {
        if (row.size() == 2 && ((row[0] == "readonly" && row[1] != "0") || (row[0] == "allow_ddl" && row[1] == "0")))
            return QString::fromStdString(row[0] + " = " + row[1]);
    }
    return {};
}

void ServerConnector::createTable()
{
    checked(ConnectionStep::CreateTable, [this] { m_table.create(m_client); });
}

ServerConnection ServerConnector::open()
{
    ServerConnection connection;
    connection.endpoint = m_endpoint;
    connection.location = ClickHouseLocationText(m_endpoint);
    connection.store =
        checked(ConnectionStep::Open, [this] { return std::shared_ptr<LogStore>(OpenClickHouseStore(m_endpoint)); });
    return connection;
}

// Any answer other than Yes counts as a no.
bool AskCreateTable(const ClickHouseEndpoint &endpoint)
{
    const QString text = QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽ %1 にﾃｰﾌﾞﾙ WWW がありません。\nﾛｸﾞのﾃｰﾌﾞﾙ WWW を作成しますか？")
                             .arg(endpoint.database);
    return prompt().message(QStringLiteral("ｻｰﾊﾞｰに接続"), text, MsgIcon::Question, MsgButtons::YesNo) == Yes;
}

} // namespace quilvo
