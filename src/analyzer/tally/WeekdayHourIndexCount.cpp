/*
 * Hops from one date with records to the next by asking for the smallest time at or after a moving
 * lower bound. Each date found is counted in 24 hour ranges, which feed the hour, weekday and
 * total counts together. The total is finally compared with the table's row count, so a record
 * that no range caught makes the result nullopt.
 */
#include "analyzer/tally/WeekdayHourIndexCount.h"
#include "analyzer/logdb/SqliteCalls.h"
#include "analyzer/tally/TimeUnit.h"
#include <string>

namespace quilvo {

namespace {

const QString context = QStringLiteral("cannot count the access times of the table WWW");

qint64 StepCount(sqlite3 *db, sqlite3_stmt *statement)
{
    if (sqlite3_step(statement) != SQLITE_ROW)
        ThrowSqliteError(db, context);
    const qint64 count = sqlite3_column_int64(statement, 0);
    sqlite3_reset(statement);
    return count;
}

void BindText(sqlite3_stmt *statement, int index, const std::string &text)
{
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so text must stay alive and
    // unchanged until the statement has been stepped.
    sqlite3_bind_text(statement, index, text.data(), int(text.size()), SQLITE_STATIC);
}

} // namespace

std::optional<WeekdayHourCounts> CountWeekdayHoursByIndex(sqlite3 *db)
{
    SqliteStatement all = PrepareSql(db, "SELECT COUNT(*) FROM WWW", context);
    SqliteStatement nextTime = PrepareSql(db, "SELECT MIN(接続日時) FROM WWW WHERE 接続日時 >= ?", context);
    SqliteStatement inRange =
        PrepareSql(db, "SELECT COUNT(*) FROM WWW WHERE 接続日時 >= ? AND 接続日時 < ?", context);
    WeekdayHourCounts counts;
    std::string from; // every text sorts at or after the empty one
    std::string low;
    std::string high;
    for (;;) {
        BindText(nextTime.get(), 1, from);
        if (sqlite3_step(nextTime.get()) != SQLITE_ROW)
            ThrowSqliteError(db, context);
        // MIN yields a row even when nothing matches, with NULL in it, which ends the loop. The
        // text is copied because the reset invalidates the pointer.
        const auto *first = reinterpret_cast<const char *>(sqlite3_column_text(nextTime.get(), 0));
        const std::string time = first ? first : "";
        sqlite3_reset(nextTime.get());
        if (!first)
            break;
        const std::optional<int> date = TimeUnitValue(TimeUnit::Date, time);
        // A date was read, so the text has at least 13 characters and index 10 exists.
        if (!date || time[10] != ' ')
            return std::nullopt;
        const std::string day = time.substr(0, 11); // "YYYY-MM-DD "
        const auto weekday = size_t(WeekdayOfDate(*date) - 1);
        // The bound moves past the whole date afterwards, so each date is counted once.
        ++counts.weekdayDays[weekday];
        for (int hour = 0; hour < 24; ++hour) {
            // Exactly the times "day HH:..." of this hour; ';' follows ':'.
            const char tens = char('0' + hour / 10);
            const char ones = char('0' + hour % 10);
            low = day + tens + ones + ':';
            high = day + tens + ones + ';';
            BindText(inRange.get(), 1, low);
            BindText(inRange.get(), 2, high);
            const qint64 count = StepCount(db, inRange.get());
            counts.hour[size_t(hour)] += count;
            counts.weekday[weekday] += count;
            counts.total += count;
        }
        // After "2024-03-05 23:59:59" the bound "2024-03-05 24" sorts later, yet before
        // "2024-03-06".
        from = day + "24"; // after every time of this date
    }
    // Times the ranges missed (NULL, "YYYY-MM-DD HH" alone, a bad hour) leave
    // the decision to the scan.
    if (counts.total != StepCount(db, all.get()))
        return std::nullopt;
    return counts;
}

} // namespace quilvo
