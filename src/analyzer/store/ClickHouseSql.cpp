/*
 * Turns values, names and column kinds into the SQL text a ClickHouse server reads, and log times
 * into its DateTime seconds. Strings and identifiers share one escaping routine and differ in
 * their quote character. Times are checked field by field and then computed by calendar arithmetic
 * in UTC, without the system's time zone, to agree with the column type given here.
 */
#include "analyzer/store/ClickHouseSql.h"
#include "analyzer/logdb/LogSchema.h"

namespace quilvo {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Only the backslash, the given quote and control bytes change: it's becomes it\'s inside single
// quotes, and a line feed becomes \x0A. Bytes from 0x80 up pass as they are, so UTF-8 text stays
// whole; the unsigned cast keeps them from comparing as negative.
void AppendEscaped(std::string &out, std::string_view bytes, char quote)
{
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == quote) {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        } else {
            out += c;
        }
    }
}

// Returns -1 at the first character that is no digit, signs and spaces included. The caller must
// have made sure that pos + count lies within text.
int Digits(std::string_view text, size_t pos, size_t count)
{
    int number = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        number = number * 10 + (text[i] - '0');
    }
    return number;
}

// Days from 1970-01-01 to a proleptic Gregorian date (Howard Hinnant's days_from_civil).
qint64 DaysFromCivil(int year, int month, int day)
{
    // Years are counted from March, which puts the leap day last. For 2000-03-01 the era is 5 and
    // both the year and the day within it are 0, so the result is 5 * 146097 - 719468 = 11017.
    year -= month <= 2;
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 yearOfEra = year - era * 400;
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

bool IsLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

} // namespace

std::string ClickHouseString(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + 2);
    out += '\'';
    AppendEscaped(out, bytes, '\'');
    out += '\'';
    return out;
}

std::string ClickHouseString(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return ClickHouseString(std::string_view(utf8.constData(), size_t(utf8.size())));
}

// A backtick inside the name is escaped, so it cannot end the identifier early.
std::string ClickHouseIdentifier(const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    std::string out = "`";
    AppendEscaped(out, std::string_view(utf8.constData(), size_t(utf8.size())), '`');
    out += '`';
    return out;
}

// For an unknown name kind is left untouched, so the result must be tested before it is used.
bool ClickHouseColumnKindOf(const QString &name, ClickHouseColumnKind &kind)
{
    if (!LogColumnNames().contains(name))
        return false;
    if (name == QStringLiteral("接続日時"))
        kind = ClickHouseColumnKind::Time;
    else if (name == QStringLiteral("送信ﾊﾞｲﾄ"))
        kind = ClickHouseColumnKind::Bytes;
    else
        kind = ClickHouseColumnKind::Text;
    return true;
}

std::string ClickHouseColumnType(ClickHouseColumnKind kind)
{
    switch (kind) {
    case ClickHouseColumnKind::Time:
        return "DateTime('UTC')";
    case ClickHouseColumnKind::Bytes:
        return "Int64";
    case ClickHouseColumnKind::Text:
        break;
    }
    return "String";
}

// Takes exactly "YYYY-MM-DD hh:mm:ss" and gives -1 for anything else: "1970-01-02 00:00:00" yields
// 86400.
qint64 DateTimeSeconds(std::string_view text)
{
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return -1;
    const int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    const int hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
    static constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested before it indexes monthDays. The -1 of Digits fails the lower bounds,
    // and a leap second (60) is refused.
    if (year < 0 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59 || day > monthDays[month - 1] + (month == 2 && IsLeap(year) ? 1 : 0))
        return -1;
    const qint64 seconds = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    // A DateTime is an unsigned 32-bit count, so times before 1970 or after 2106-02-07 06:28:15
    // are refused.
    return seconds >= 0 && seconds <= 0xFFFFFFFFLL ? seconds : -1;
}

// The result runs from 1 for Sunday to 7 for Saturday: Sunday's 7 % 7 + 1 is 1, Monday's is 2.
// time is put in unescaped, so it must be an SQL expression already.
std::string ClickHouseWeekday(const std::string &time)
{
    // toDayOfWeek: 1 Monday .. 7 Sunday.
    return "(toDayOfWeek(" + time + ") % 7 + 1)";
}

} // namespace quilvo
