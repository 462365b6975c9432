#pragma once
// Work split over two connections to one log database file, run at once:
// the caller's and a second one take the parts of the work in turn.
#include "analyzer/tally/TallyQuery.h"
#include "analyzer/tally/TallySource.h"
#include <atomic>
#include <future>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace quilvo {

// How many parts work taken in turn is split into: enough that a part going
// slowly on one connection is made up by the other.
constexpr int kPartsInTurn = 8;

// The part-th of parts rowid ranges of a table whose largest rowid is last;
// the first and the last range are open-ended.
inline SqlCondition RowidPart(qint64 last, int part, int parts)
{
    return {QStringLiteral("rowid > ? AND rowid <= ?"),
            {part == 0 ? std::numeric_limits<qint64>::min() : last * part / parts,
             part + 1 == parts ? std::numeric_limits<qint64>::max() : last * (part + 1) / parts}};
}

// work(connection, part) for each part in 0 .. parts - 1, on the caller's
// connection and a second one reading the same data at once (its sibling,
// for which the caller holds a ReadSnapshot), each taking the next part when
// it is done with one: a part that goes slowly holds up the other connection
// less than a half would. Without a sibling the caller's connection takes
// every part. Returns the results by part; throws what a part threw
// (StepError), after both connections have stopped.
template <typename Work> auto OnTwoConnectionsInTurn(TallySource &source, int parts, Work work)
{
    using Result = decltype(work(source, 0));
    std::vector<std::optional<Result>> results(static_cast<size_t>(parts));
    std::atomic<int> next{0};
    const auto takeParts = [&](TallySource &connection) {
        for (int part = next++; part < parts; part = next++)
            results[size_t(part)].emplace(work(connection, part));
    };
    auto second = std::async(std::launch::async, [&source, &takeParts] {
        if (std::optional<TallySource> connection = source.sibling())
            takeParts(*connection);
    });
    try {
        takeParts(source);
    } catch (...) {
        next = parts;
        second.wait(); // it uses this frame's values
        throw;
    }
    second.get();
    std::vector<Result> done;
    done.reserve(results.size());
    for (std::optional<Result> &result : results)
        done.push_back(std::move(*result));
    return done;
}

// Reads the records of scan(filter) in two rowid halves at once, each counted
// into a state of its own by a counter of its own (makeCounter() gives
// count(state, row)); a state sees its half's records in the order the query
// gives them. Returns {lower, upper} for the caller to merge. Throws StepError.
template <typename State, typename MakeCounter>
std::pair<State, State> ScanInHalves(TallySource &source, const SqlCondition &filter,
                                     RecordScan (*scan)(const SqlCondition &), MakeCounter makeCounter)
{
    const qint64 last = source.lastRowid();
    std::vector<State> states = OnTwoConnectionsInTurn(source, 2, [&](TallySource &connection, int half) {
        State state;
        auto count = makeCounter();
        connection.visitRecords(scan(SqlCondition::And(filter, RowidPart(last, half, 2))),
                                [&](RecordValues row) { count(state, row); });
        return state;
    });
    return {std::move(states[0]), std::move(states[1])};
}

} // namespace quilvo
