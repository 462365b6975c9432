/*
 * Converts between the dialog's typed text and a ClickHouseEndpoint. EndpointOfFields checks the
 * fields, writes them as a location text and takes the endpoint that ParseStoreLocation reads from
 * it; the password stays out of that text and is set at the end. FieldsOfEndpoint goes the other
 * way without checks.
 */
#include "analyzer/connect/ConnectionFields.h"
#include "analyzer/store/StoreLocation.h"
#include "common/ErrorReport.h"

namespace quilvo {

namespace {

// Empty, non-numeric or overflowing text leaves number false; 0 and 65536 convert but miss the
// range.
std::optional<int> PortOf(const QString &text)
{
    bool number = false;
    const int port = text.toInt(&number);
    return number && port >= 1 && port <= 65535 ? std::optional<int>(port) : std::nullopt;
}

} // namespace

std::optional<ClickHouseEndpoint> EndpointOfFields(const ConnectionFields &fields, QString &error)
{
    const QString host = fields.host.trimmed();
    const QString database = fields.database.trimmed();
    const QString cluster = fields.cluster.trimmed();
    const QString user = fields.user.trimmed();
    const std::optional<int> port = PortOf(fields.port.trimmed());
    if (host.isEmpty())
        error = QStringLiteral("ﾎｽﾄを入力してください。");
    else if (!port)
        error = QStringLiteral("ﾎﾟｰﾄには 1 から 65535 までの数を入力してください。");
    else if (database.isEmpty())
        error = QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽを入力してください。");
    else if (user.isEmpty())
        error = QStringLiteral("ﾕｰｻﾞｰを入力してください。");
    // error doubles as the mark of a failed check, so it must come in empty: text left from an
    // earlier call would refuse good fields.
    if (!error.isEmpty())
        return std::nullopt;
    // The location's own rules, so that every server connected to can be named again as a location.
    QString text = QStringLiteral("clickhouse://%1@%2:%3/%4").arg(user, host).arg(*port).arg(database);
    if (!cluster.isEmpty())
        text += QStringLiteral("?cluster=") + cluster;
    // Kept apart from error because the parser's own words become only the detail of the notice.
    QString refusal;
    const std::optional<StoreLocation> location = ParseStoreLocation(text, refusal);
    const auto *endpoint = location ? std::get_if<ClickHouseEndpoint>(&*location) : nullptr;
    if (!endpoint) {
        error = ErrorReportText(QStringLiteral("ﾎｽﾄ、ﾃﾞｰﾀﾍﾞｰｽ、ｸﾗｽﾀｰまたはﾕｰｻﾞｰに使えない文字があります。"), refusal);
        return std::nullopt;
    }
    ClickHouseEndpoint result = *endpoint;
    result.password = fields.password;
    return result;
}

ConnectionFields FieldsOfEndpoint(const ClickHouseEndpoint &endpoint)
{
    return {endpoint.host,    QString::number(endpoint.port), endpoint.database, endpoint.cluster, endpoint.user,
            endpoint.password};
}

} // namespace quilvo
