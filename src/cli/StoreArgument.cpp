/*
 * Turns the text a user typed for a store into a location and then into an open store that an
 * interrupt can stop. Parsing comes first, a server's password is added to the parsed location,
 * and only then is the store opened. Commands that need the location itself can take the steps one
 * by one, while OpenStoreArgument runs them all and chooses an exit status.
 */
#include "cli/StoreArgument.h"
#include "analyzer/store/ClickHousePassword.h"
#include "analyzer/store/LogStore.h"
#include "cli/CliOutput.h"
#include <QFileInfo>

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
    // A file location never reaches the password reader, so a bad password file goes unnoticed
    // when only files are named.
    if (location && !FileOf(*location))
        std::get<ClickHouseEndpoint>(*location).password = ReadClickHousePassword(passwordFile);
    return location;
}

std::unique_ptr<LogStore> OpenInterruptibleStore(const StoreLocation &location)
{
    std::unique_ptr<LogStore> store = OpenLogStore(location);
    store->setCancelCheck(Interrupted);
    return store;
}

std::unique_ptr<LogStore> OpenStoreArgument(const QString &text, const QString &passwordFile, QString &error,
                                            int &status)
{
    const std::optional<StoreLocation> location = StoreArgument(text, passwordFile, error);
    if (!location) {
        status = 2;
        return nullptr;
    }
    // Tested before opening so that a wrong path gets a plain message and status 1. A directory
    // fails isFile too and is reported the same way.
    if (const FileLocation *file = FileOf(*location); file && !QFileInfo(file->path).isFile()) {
        error = QStringLiteral("%1: no such file").arg(file->path);
        status = 1;
        return nullptr;
    }
    return OpenInterruptibleStore(*location);
}

} // namespace quilvo::cli
