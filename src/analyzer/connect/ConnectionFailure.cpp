/*
 * Turns a StepError from the connection check into the report text shown to the user. The error's
 * dynamic type picks the path: a ClickHouseError is worded by its kind and, for a refusal, by the
 * server's code, while other errors are worded by the step or keep their own description. The step
 * alters the words only for table creation and the column check. The functions keep no state, so
 * the result depends on the arguments alone.
 */
#include "analyzer/connect/ConnectionFailure.h"
#include "analyzer/store/ClickHouseError.h"
#include "common/ErrorReport.h"

namespace quilvo {

namespace {

// The server's numbers the user can act on (18.16; 516 and 497 of later versions).
namespace code {
constexpr int kUnknownTable = 60;
constexpr int kUnknownDatabase = 81;
constexpr int kTimeoutExceeded = 159;
constexpr int kReadonly = 164;
constexpr int kUnknownCluster = 170;
constexpr int kUnknownUser = 192;
constexpr int kWrongPassword = 193;
constexpr int kRequiredPassword = 194;
constexpr int kIpAddressNotAllowed = 195;
constexpr int kDatabaseAccessDenied = 291;
constexpr int kQueryIsProhibited = 392; // allow_ddl = 0
constexpr int kAccessDenied = 497;
constexpr int kAuthenticationFailed = 516;
} // namespace code

QString ServerName(const ClickHouseEndpoint &endpoint)
{
    return endpoint.host + QLatin1Char(':') + QString::number(endpoint.port);
}

// Codes without words of their own end in the general text below the switch. The same code can
// read differently by step: 164 during CreateTable names the missing right to make WWW, but during
// CheckTable it gives the general refusal with host and port.
QString RefusalWords(int serverCode, const ClickHouseEndpoint &endpoint, ConnectionStep step)
{
    switch (serverCode) {
    case code::kUnknownUser:
    case code::kWrongPassword:
    case code::kRequiredPassword:
    case code::kAuthenticationFailed:
        return QStringLiteral("ﾕｰｻﾞｰ名またはﾊﾟｽﾜｰﾄﾞが正しくありません。");
    case code::kIpAddressNotAllowed:
        return QStringLiteral("ﾕｰｻﾞｰ %1 はこのｺﾝﾋﾟｭｰﾀｰからの接続を許可されていません。").arg(endpoint.user);
    case code::kUnknownDatabase:
        return QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽ %1 がｻｰﾊﾞｰにありません。").arg(endpoint.database);
    case code::kDatabaseAccessDenied:
    case code::kAccessDenied:
        // The two-argument arg fills both places in one pass, so a user name that itself contains
        // "%2" stays as it is.
        return QStringLiteral("ﾕｰｻﾞｰ %1 にはﾃﾞｰﾀﾍﾞｰｽ %2 へのｱｸｾｽが許可されていません。")
            .arg(endpoint.user, endpoint.database);
    case code::kUnknownCluster:
        return QStringLiteral("ｸﾗｽﾀｰ %1 がｻｰﾊﾞｰの設定にありません。").arg(endpoint.cluster);
    case code::kUnknownTable:
        return QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽ %1 にﾃｰﾌﾞﾙ WWW がありません。").arg(endpoint.database);
    case code::kTimeoutExceeded:
        return QStringLiteral("ｻｰﾊﾞｰ %1 が時間内に応答しませんでした。").arg(ServerName(endpoint));
    case code::kReadonly:
    case code::kQueryIsProhibited:
        if (step == ConnectionStep::CreateTable)
            return QStringLiteral("ﾕｰｻﾞｰ %1 にはﾃｰﾌﾞﾙ WWW を作成する権限がありません。").arg(endpoint.user);
        break;
    default:
        break;
    }
    if (step == ConnectionStep::CreateTable)
        return QStringLiteral("ﾃｰﾌﾞﾙ WWW を作成できませんでした。");
    return QStringLiteral("ｻｰﾊﾞｰ %1 が要求を拒否しました。").arg(ServerName(endpoint));
}

QString ClientWords(const ClickHouseError &error, const ClickHouseEndpoint &endpoint, ConnectionStep step)
{
    // Each kind but Refused returns its words here, since only a refusal is worded by the server's
    // code.
    switch (error.kind()) {
    case ClickHouseError::Kind::CannotConnect:
        return QStringLiteral("ｻｰﾊﾞｰ %1 に接続できません。ﾎｽﾄとﾎﾟｰﾄを確認してください。").arg(ServerName(endpoint));
    case ClickHouseError::Kind::NoAnswer:
        return QStringLiteral("ｻｰﾊﾞｰ %1 が時間内に応答しませんでした。").arg(ServerName(endpoint));
    case ClickHouseError::Kind::Broken:
        return QStringLiteral("ｻｰﾊﾞｰ %1 との接続が切れました。").arg(ServerName(endpoint));
    case ClickHouseError::Kind::Cancelled:
        return QStringLiteral("接続を中止しました。");
    case ClickHouseError::Kind::Refused:
        break;
    }
    return RefusalWords(error.serverCode(), endpoint, step);
}

} // namespace

QString ConnectionFailureText(const StepError &error, const ClickHouseEndpoint &endpoint, ConnectionStep step)
{
    // This test has to come before the one on the step. A server error during CheckColumns, such
    // as code 60, must read as a missing table and not as a table with other columns.
    if (const auto *server = dynamic_cast<const ClickHouseError *>(&error))
        return ErrorReportText(ClientWords(*server, endpoint, step), server->description());
    // The table's own check refuses other columns in words of its own, without a server's number.
    if (step == ConnectionStep::CheckColumns)
        return ErrorReportText(
            QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽ %1 のﾃｰﾌﾞﾙ WWW はﾛｸﾞのﾃｰﾌﾞﾙと列が違います。").arg(endpoint.database),
            error.description());
    return ErrorReportText(error.description(), error.number());
}

} // namespace quilvo
