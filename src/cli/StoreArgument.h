#pragma once
// What the commands that name a log store share: a database file path or a
// ClickHouse server's database, whose password comes from --password-file
// FILE or the environment, never from the command line.
#include "analyzer/store/StoreLocation.h"
#include <QString>
#include <memory>
#include <optional>

namespace quilvo::cli {

// The usage lines of a store and of --password-file.
extern const char *const kStoreUsage;

// text as a store, a server's password read (ReadClickHousePassword of
// passwordFile); nullopt with the reason in error for a malformed address.
// Throws StepError for a password file that is refused or unreadable.
std::optional<StoreLocation> StoreArgument(const QString &text, const QString &passwordFile, QString &error);

// The store at location opened for reading (OpenLogStore), its calls ended by
// an interrupt (InstallInterruptHandlers). Throws StepError.
std::unique_ptr<LogStore> OpenInterruptibleStore(const StoreLocation &location);

// The store named text opened as OpenInterruptibleStore does, or null with the
// reason in error and the exit status in status: 2 for a malformed address,
// 1 for a file that does not exist. Throws StepError.
std::unique_ptr<LogStore> OpenStoreArgument(const QString &text, const QString &passwordFile, QString &error,
                                            int &status);

// A database file, not a server.
inline const FileLocation *FileOf(const StoreLocation &location)
{
    return std::get_if<FileLocation>(&location);
}

} // namespace quilvo::cli
