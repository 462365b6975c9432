#pragma once
// Reads the records of a filter in two rowid halves at once: the lower half
// on the caller's connection, the upper on a second connection to the same
// file, each counted into a state of its own. The states are merged by the
// caller; a state sees its half's records in the order the query gives them.
#include "analyzer/tally/TallySource.h"
#include <future>
#include <utility>

namespace quilvo {

// count(state, row) is called for every record of scan(filter); makeCounter()
// gives each half a counter of its own. Returns {lower, upper}. Throws what
// either half threw (StepError).
template <typename State, typename MakeCounter>
std::pair<State, State> ScanInHalves(TallySource &source, const SqlCondition &filter,
                                     BoundSql (*scan)(const SqlCondition &), MakeCounter makeCounter)
{
    const qint64 middle = source.lastRowid() / 2;
    const SqlCondition lowerHalf = SqlCondition::And(filter, {QStringLiteral("rowid <= ?"), {middle}});
    const SqlCondition upperHalf = SqlCondition::And(filter, {QStringLiteral("rowid > ?"), {middle}});
    std::pair<State, State> states;
    auto countLower = makeCounter();
    auto countUpper = makeCounter();
    std::future<void> other = std::async(std::launch::async, [&] {
        TallySource second(source.path());
        second.forEachRow(scan(upperHalf), [&](sqlite3_stmt *row) { countUpper(states.second, row); });
    });
    try {
        source.forEachRow(scan(lowerHalf), [&](sqlite3_stmt *row) { countLower(states.first, row); });
    } catch (...) {
        other.wait(); // it uses this frame's states
        throw;
    }
    other.get(); // throws what the other half threw
    return states;
}

} // namespace quilvo
