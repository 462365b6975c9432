#pragma once
// Where the password of a ClickHouse server comes from: a file only its owner
// can read, or the environment; never the command line, a setting or a message.
#include <QString>

namespace quilvo {

// The environment variable that may hold the password.
inline constexpr char kClickHousePasswordVariable[] = "QUILVO_CLICKHOUSE_PASSWORD";

// The password: the text of passwordFile (its one line end dropped) when a
// file is named, else the environment variable's value, else empty. Throws
// StepError for a file that is not a regular file, that the group or others
// may read or write, or that cannot be read; the text names the file, never
// what it holds.
QString ReadClickHousePassword(const QString &passwordFile);

} // namespace quilvo
