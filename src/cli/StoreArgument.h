#pragma once
// What the commands that name a log store share: a database file path or a
// ClickHouse server's database, whose password comes from --password-file
// FILE or the environment, never from the command line.
#include "analyzer/store/StoreLocation.h"
#include <QString>
#include <optional>

namespace quilvo::cli {

// The usage lines of a store and of --password-file.
extern const char *const kStoreUsage;

// text as a store, a server's password read (ReadClickHousePassword of
// passwordFile); nullopt with the reason in error for a malformed address.
// Throws StepError for a password file that is refused or unreadable.
std::optional<StoreLocation> StoreArgument(const QString &text, const QString &passwordFile, QString &error);

// A database file, not a server.
inline const FileLocation *FileOf(const StoreLocation &location)
{
    return std::get_if<FileLocation>(&location);
}

} // namespace quilvo::cli
