#pragma once
// Pieces of ClickHouse SQL: literals and identifiers written so that any
// bytes (a log's texts hold anything, NUL included) reach the server as they
// are, and the table WWW's definition on a server.
#include <QString>
#include <QtGlobal>
#include <string>
#include <string_view>

namespace quilvo {

// 'text' with \ and ' backslash-escaped and every control byte as \xHH.
std::string ClickHouseString(std::string_view bytes);
std::string ClickHouseString(const QString &text);
// `name`, with ` and \ backslash-escaped.
std::string ClickHouseIdentifier(const QString &name);

// The kind of a column of WWW on a server.
enum class ClickHouseColumnKind { Text, Time, Bytes };
// The kind of the column named name (exactly as LogColumnNames() spells it);
// false when WWW has no such column.
bool ClickHouseColumnKindOf(const QString &name, ClickHouseColumnKind &kind);
// The ClickHouse type of a kind: String, DateTime('UTC') or Int64.
std::string ClickHouseColumnType(ClickHouseColumnKind kind);

// The weekday of a DateTime expression as the file's Weekday() numbers it: 1 Sunday .. 7 Saturday.
std::string ClickHouseWeekday(const std::string &time);

// Seconds since 1970 of "YYYY-MM-DD HH:MM:SS" read as UTC; -1 when the text
// is not such a time or lies outside what a DateTime holds (1970 to 2106).
qint64 DateTimeSeconds(std::string_view text);

} // namespace quilvo
