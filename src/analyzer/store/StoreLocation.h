#pragma once
// What a command line names as a store: a database file path, or
// clickhouse://[user@]host[:port]/database[?cluster=NAME].
#include "analyzer/store/ClickHouseClient.h"
#include <QString>
#include <memory>
#include <optional>
#include <variant>

namespace quilvo {

class LogStore;

struct FileLocation {
    QString path;
};
using StoreLocation = std::variant<FileLocation, ClickHouseEndpoint>;

// Anything not starting with "clickhouse://" is a file path. nullopt with the
// reason in error for a malformed address. The password is not part of it:
// see ClickHousePassword.
std::optional<StoreLocation> ParseStoreLocation(const QString &text, QString &error);

// The store as messages name it: the path, or
// "clickhouse://user@host:port/database" (with "?cluster=NAME" when one is
// named), never with the password.
QString LocationText(const StoreLocation &location);

// The store at location, opened for reading (a file: read-only; a server: its
// table WWW checked). Throws StepError.
std::unique_ptr<LogStore> OpenLogStore(const StoreLocation &location);

} // namespace quilvo
