#include "cli/StoreArgument.h"
#include "analyzer/store/ClickHousePassword.h"

namespace quilvo::cli {

const char *const kStoreUsage = "A store is a log database file or a database of a ClickHouse server:\n"
                                "  clickhouse://[user@]host[:port]/database[?cluster=NAME]\n"
                                "                             (user default, port 8123; host, database and\n"
                                "                             cluster plain names)\n"
                                "  --password-file FILE       the server's password, read from FILE, which only\n"
                                "                             its owner may read (default: the environment\n"
                                "                             variable QUILVO_CLICKHOUSE_PASSWORD, else none)\n";

std::optional<StoreLocation> StoreArgument(const QString &text, const QString &passwordFile, QString &error)
{
    std::optional<StoreLocation> location = ParseStoreLocation(text, error);
    if (location && !FileOf(*location))
        std::get<ClickHouseEndpoint>(*location).password = ReadClickHousePassword(passwordFile);
    return location;
}

} // namespace quilvo::cli
