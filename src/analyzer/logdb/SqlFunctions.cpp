/*
 * Gives a SQLite connection the functions like, Weekday, DatePart and ShortDate.
 * RegisterSqlFunctions attaches the callbacks, which SQLite then calls with the arguments of each
 * use; the three date functions share DateTimeArgument to parse theirs. A NULL argument gives
 * NULL, while text that is not a date-time raises an SQL error. The callbacks keep nothing between
 * calls.
 */
#include "analyzer/logdb/SqlFunctions.h"
#include "analyzer/logdb/JetLike.h"
#include "analyzer/logdb/SqliteCalls.h"
#include <QDate>
#include <algorithm>
#include <cstdio>
#include <string_view>

namespace quilvo {

namespace {

struct DateTimeParts {
    QDate date;
    int hour = 0;
};

std::string_view ValueText(sqlite3_value *value)
{
    // The text is asked for before its length, because the call may convert the value and so
    // change its byte count. The view points into SQLite's memory and is used only within the
    // callback.
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return {text ? text : "", static_cast<size_t>(sqlite3_value_bytes(value))};
}

// Reads exactly digits characters, so signs, blanks and shorter numbers are refused. On false,
// number may hold a partial value.
bool ReadNumber(std::string_view text, size_t pos, size_t digits, int &number)
{
    if (pos + digits > text.size())
        return false;
    number = 0;
    for (size_t i = pos; i < pos + digits; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        number = number * 10 + (text[i] - '0');
    }
    return true;
}

// Reads "YYYY-MM-DD", optionally followed by " HH:MM" or "THH:MM" and more.
bool ParseDateTime(std::string_view text, DateTimeParts &parts)
{
    int year = 0, month = 0, day = 0;
    // The size is checked before text[4] and text[7] are touched. QDate::isValid refuses days such
    // as 2023-02-30.
    if (!ReadNumber(text, 0, 4, year) || text.size() < 10 || text[4] != '-' || !ReadNumber(text, 5, 2, month) ||
        text[7] != '-' || !ReadNumber(text, 8, 2, day) || !QDate::isValid(year, month, day))
        return false;
    parts.date = QDate(year, month, day);
    parts.hour = 0;
    if (text.size() == 10)
        return true;
    int minute = 0;
    // The minute is checked but not kept, and what follows it is not looked at. parts may already
    // be changed when this gives false.
    return (text[10] == ' ' || text[10] == 'T') && ReadNumber(text, 11, 2, parts.hour) && parts.hour < 24 &&
           text.size() >= 16 && text[13] == ':' && ReadNumber(text, 14, 2, minute) && minute < 60;
}

// The date-time argument at index, or false after setting NULL or an error.
bool DateTimeArgument(sqlite3_context *context, sqlite3_value *value, const char *function, DateTimeParts &parts)
{
    // No result is set here: SQLite returns NULL for a function that sets none.
    if (sqlite3_value_type(value) == SQLITE_NULL)
        return false;
    const std::string_view text = ValueText(value);
    if (ParseDateTime(text, parts))
        return true;
    char message[160];
    // The quoted text is cut to 64 bytes so that the message fits its buffer; SQLite copies the
    // message.
    std::snprintf(message, sizeof message, "%s: not a date-time: '%.*s'", function,
                  static_cast<int>(std::min<size_t>(text.size(), 64)), text.data());
    sqlite3_result_error(context, message, -1);
    return false;
}

int JetWeekday(QDate date)
{
    // Qt counts Monday 1 to Sunday 7; this gives Sunday 7 % 7 + 1 = 1, Monday 2 and Saturday 7.
    return date.dayOfWeek() % 7 + 1;
}

// lower must already be in small letters: only text is folded.
bool EqualsIgnoringCase(std::string_view text, std::string_view lower)
{
    if (text.size() != lower.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c) != lower[i])
            return false;
    }
    return true;
}

// The DatePart value of interval, or nullopt for an interval it does not know.
std::optional<int> DatePartValue(std::string_view interval, const DateTimeParts &parts)
{
    const QDate &date = parts.date;
    if (EqualsIgnoringCase(interval, "yyyy"))
        return date.year();
    // Integer division gives the quarter: March (3 + 2) / 3 = 1, April (4 + 2) / 3 = 2, December
    // 14 / 3 = 4.
    if (EqualsIgnoringCase(interval, "q"))
        return (date.month() + 2) / 3;
    if (EqualsIgnoringCase(interval, "m"))
        return date.month();
    if (EqualsIgnoringCase(interval, "d"))
        return date.day();
    if (EqualsIgnoringCase(interval, "w"))
        return JetWeekday(date);
    if (EqualsIgnoringCase(interval, "h"))
        return parts.hour;
    return std::nullopt;
}

void Like(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i) {
        // Any NULL, the escape included, makes the result NULL.
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return;
    }
    std::optional<char32_t> escape;
    if (argc == 3) {
        escape = SingleCharacter(ValueText(argv[2]));
        if (!escape) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
    }
    // SQLite turns "X LIKE Y" into like(Y, X), so argv[0] is the pattern and argv[1] the text
    // tested.
    sqlite3_result_int(context, JetLikeMatch(ValueText(argv[0]), ValueText(argv[1]), escape) ? 1 : 0);
}

void Weekday(sqlite3_context *context, int, sqlite3_value **argv)
{
    DateTimeParts parts;
    if (DateTimeArgument(context, argv[0], "Weekday", parts))
        sqlite3_result_int(context, JetWeekday(parts.date));
}

void DatePart(sqlite3_context *context, int, sqlite3_value **argv)
{
    DateTimeParts parts;
    // The date is parsed before the interval is looked up, so if both are bad the error names the
    // date.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || !DateTimeArgument(context, argv[1], "DatePart", parts))
        return;
    const std::string_view interval = ValueText(argv[0]);
    if (const std::optional<int> value = DatePartValue(interval, parts)) {
        sqlite3_result_int(context, *value);
        return;
    }
    char message[120];
    std::snprintf(message, sizeof message, "DatePart: unknown interval '%.*s'",
                  static_cast<int>(std::min<size_t>(interval.size(), 32)), interval.data());
    sqlite3_result_error(context, message, -1);
}

void ShortDate(sqlite3_context *context, int, sqlite3_value **argv)
{
    DateTimeParts parts;
    if (!DateTimeArgument(context, argv[0], "ShortDate", parts))
        return;
    // Room enough: the year was read from four digits, so the text has 10 characters and a NUL.
    char text[16];
    const int length =
        std::snprintf(text, sizeof text, "%04d/%02d/%02d", parts.date.year(), parts.date.month(), parts.date.day());
    // SQLITE_TRANSIENT makes SQLite copy the text, which lives only until this function returns.
    sqlite3_result_text(context, text, length, SQLITE_TRANSIENT);
}

using SqlFunction = void (*)(sqlite3_context *, int, sqlite3_value **);

void Register(sqlite3 *db, const char *name, int argumentCount, SqlFunction function)
{
    // SQLITE_DETERMINISTIC promises the same result for the same arguments, so a callback must not
    // come to depend on the clock or on stored state.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    if (sqlite3_create_function_v2(db, name, argumentCount, flags, nullptr, function, nullptr, nullptr, nullptr) !=
        SQLITE_OK)
        ThrowSqliteError(db, QStringLiteral("cannot register the SQL function %1").arg(QLatin1String(name)));
}

} // namespace

void RegisterSqlFunctions(sqlite3 *db)
{
    // The LIKE operator calls like(), so these two replace it on this connection, without and with
    // an ESCAPE clause. Both counts are needed: one left out would keep the built-in matching.
    Register(db, "like", 2, &Like);
    Register(db, "like", 3, &Like);
    Register(db, "Weekday", 1, &Weekday);
    Register(db, "DatePart", 2, &DatePart);
    Register(db, "ShortDate", 1, &ShortDate);
}

} // namespace quilvo
