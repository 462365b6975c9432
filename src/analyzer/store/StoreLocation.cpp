/*
 * Turns the text that names a store into a typed location, and a location back into message text
 * or into an opened store. The prefix alone decides between file and server; what follows it is
 * cut at the first '/' into authority and path, then into user, host, port, cluster and database,
 * each checked before it enters the endpoint. Parsing opens nothing and reports a fault as nullopt
 * with a reason, while opening is a separate call that throws.
 */
#include "analyzer/store/StoreLocation.h"
#include "analyzer/store/ClickHousePassword.h"
#include "analyzer/store/ClickHouseStore.h"
#include "analyzer/store/FileStore.h"
#include <QRegularExpression>

namespace quilvo {

namespace {

const QLatin1String kScheme("clickhouse://");
constexpr int kDefaultPort = 8123;

// Names that reach SQL or a URL as they are, so that no quoting can go wrong:
// a host of letters, digits, '_', '.' and '-'; a user, database or cluster
// an identifier.
bool IsHostName(const QString &text)
{
    static const QRegularExpression host(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    return host.match(text).hasMatch();
}

bool IsPlainName(const QString &text)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return name.match(text).hasMatch();
}

// Wider than IsPlainName: after the first character '.' and '-' pass too, so log.reader-1 can be a
// user but not a database.
bool IsUserName(const QString &text)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.-]*$"));
    return name.match(text).hasMatch();
}

QString NotPlain(const QString &what, const QString &name, const QString &allowed)
{
    // This form of arg() fills all three places in one pass, so a '%3' typed inside a name stays
    // as typed.
    return QStringLiteral("the %1 '%2' in the ClickHouse address is not a plain name (%3 only)")
        .arg(what, name, allowed);
}

std::optional<int> PortOf(const QString &text)
{
    // Five digits always fit an int; 0 and 70000 pass this pattern and fail the range test below.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const int port = text.toInt();
    return port >= 1 && port <= 65535 ? std::optional<int>(port) : std::nullopt;
}

// Stops at the first fault. For example, ana@db1:9000/logs?cluster=c1 gives user ana, host db1,
// port 9000, database logs and cluster c1.
std::optional<ClickHouseEndpoint> ParseEndpoint(const QString &address, QString &error)
{
    ClickHouseEndpoint endpoint;
    const qsizetype slash = address.indexOf(QLatin1Char('/'));
    if (slash < 0) {
        error = QStringLiteral("the ClickHouse address names no database: clickhouse://[user@]host[:port]/database");
        return std::nullopt;
    }
    QString authority = address.left(slash);
    QString path = address.mid(slash + 1);
    // The last '@' ends the user's part, so one inside a password typed there stays with it:
    // u:p@ss@host gives u:p@ss, which the colon test refuses.
    if (const qsizetype at = authority.lastIndexOf(QLatin1Char('@')); at >= 0) {
        const QString user = authority.left(at);
        authority = authority.mid(at + 1);
        // The user's part is not echoed: it may hold a password typed there.
        if (user.contains(QLatin1Char(':'))) {
            error = QStringLiteral("the ClickHouse address may not hold a password: give it in %1 or in a file "
                                   "named by --password-file")
                        .arg(QLatin1String(kClickHousePasswordVariable));
            return std::nullopt;
        }
        if (!IsUserName(user)) {
            error = QStringLiteral("the user name in the ClickHouse address is not a plain name "
                                   "(letters, digits, '_', '.' and '-' only)");
            return std::nullopt;
        }
        endpoint.user = user;
    }
    QString host = authority;
    // A colon calls for a port: 'host:' is refused, not given the default. The first colon counts,
    // so an IPv6 address such as ::1 fails as a bad port.
    if (const qsizetype colon = authority.indexOf(QLatin1Char(':')); colon >= 0) {
        host = authority.left(colon);
        const QString portText = authority.mid(colon + 1);
        const std::optional<int> port = PortOf(portText);
        if (!port) {
            error =
                QStringLiteral("the port '%1' in the ClickHouse address is not a number from 1 to 65535").arg(portText);
            return std::nullopt;
        }
        endpoint.port = *port;
    } else {
        endpoint.port = kDefaultPort;
    }
    if (host.isEmpty()) {
        error = QStringLiteral("the ClickHouse address names no host");
        return std::nullopt;
    }
    if (!IsHostName(host)) {
        error = NotPlain(QStringLiteral("host"), host, QStringLiteral("letters, digits, '_', '.' and '-'"));
        return std::nullopt;
    }
    endpoint.host = host;
    // The query has to come off before the path is checked as a database name, which allows
    // neither '?' nor '='.
    if (const qsizetype question = path.indexOf(QLatin1Char('?')); question >= 0) {
        const QString query = path.mid(question + 1);
        path = path.left(question);
        if (!query.startsWith(QLatin1String("cluster="))) {
            error = QStringLiteral("the ClickHouse address takes only ?cluster=NAME, not '?%1'").arg(query);
            return std::nullopt;
        }
        // 8 is the length of "cluster="; all the rest is the name, so a second parameter after '&'
        // fails the check.
        const QString cluster = query.mid(8);
        if (!IsPlainName(cluster)) {
            error = NotPlain(QStringLiteral("cluster"), cluster, QStringLiteral("letters, digits and '_'"));
            return std::nullopt;
        }
        endpoint.cluster = cluster;
    }
    if (path.isEmpty()) {
        error = QStringLiteral("the ClickHouse address names no database: clickhouse://[user@]host[:port]/database");
        return std::nullopt;
    }
    if (!IsPlainName(path)) {
        error = NotPlain(QStringLiteral("database"), path, QStringLiteral("letters, digits and '_'"));
        return std::nullopt;
    }
    endpoint.database = path;
    return endpoint;
}

} // namespace

std::optional<StoreLocation> ParseStoreLocation(const QString &text, QString &error)
{
    if (!text.startsWith(kScheme))
        return StoreLocation(FileLocation{text});
    const std::optional<ClickHouseEndpoint> endpoint = ParseEndpoint(text.mid(kScheme.size()), error);
    if (!endpoint)
        return std::nullopt;
    return StoreLocation(*endpoint);
}

QString LocationText(const StoreLocation &location)
{
    if (const auto *file = std::get_if<FileLocation>(&location))
        return file->path;
    return ClickHouseLocationText(std::get<ClickHouseEndpoint>(location));
}

std::unique_ptr<LogStore> OpenLogStore(const StoreLocation &location)
{
    if (const auto *file = std::get_if<FileLocation>(&location)) {
        auto store = std::make_unique<FileStore>(file->path);
        // Without this call a failure to open would show only at the first read.
        store->open();
        return store;
    }
    return OpenClickHouseStore(std::get<ClickHouseEndpoint>(location));
}

} // namespace quilvo
