#pragma once
// The private, global and typed-address views filter on the client address
// only. SQLite tests such a filter on every record, reading the address
// once per comparison; walking the address index, the records of one
// address come one after another, so the filter is tested once per run of
// them here.
#include "analyzer/logdb/SqlCondition.h"
#include "analyzer/logdb/SqliteCalls.h"
#include <QString>
#include <optional>
#include <utility>
#include <string>
#include <string_view>

namespace quilvo {

class TallySource;

// The client address column when filter reads that column of WWW only;
// empty otherwise.
QString ClientFilterColumn(const SqlCondition &filter);

// The two sides of a filter made by SqlCondition::And ("(a) AND (b)", a's
// values first); nullopt for any other filter.
std::optional<std::pair<SqlCondition, SqlCondition>> SplitAnd(const SqlCondition &filter);

class ValueFilter {
public:
    // Tests filter, which reads column only (ClientFilterColumn), on one
    // value at a time on connection, giving the value the column's type and
    // collation. Throws StepError.
    ValueFilter(TallySource &connection, const QString &column, const SqlCondition &filter);

    // Whether filter keeps a record whose column holds text (nullopt for
    // NULL); a text equal to the last one is not tested again. Throws
    // StepError.
    bool keeps(const std::optional<std::string_view> &text);

private:
    sqlite3 *m_db;
    SqliteStatement m_test;
    std::optional<bool> m_nullKept;
    std::string m_lastText; // the last text tested, and its answer
    bool m_lastKept = false;
    bool m_hasLast = false;
};

} // namespace quilvo
