#pragma once
// The four tallies as a store counts them (a server's, through the store
// boundary above this folder), for the tally windows: the same results as the
// file's own counts, so the windows show either alike.
#include "analyzer/logdb/SqlCondition.h"
#include "analyzer/tally/CrossTable.h"
#include "analyzer/tally/TimeUnit.h"
#include "analyzer/tally/UrlTally.h"
#include "analyzer/tally/WeekdayHourTally.h"
#include <functional>
#include <memory>
#include <vector>

namespace quilvo {

// Answers true once the caller wants the store's running call to end.
using CancelCheck = std::function<bool()>;

class StoreTallies {
public:
    virtual ~StoreTallies() = default;

    // The four tallies, as the tally windows count them. Throw StepError.
    virtual std::vector<UrlCount> urlTally(const SqlCondition &filter) = 0;
    virtual CrossTable clientUrlTally(const SqlCondition &filter) = 0;
    virtual CrossTable urlTimeTally(const SqlCondition &filter, TimeUnit unit) = 0;
    virtual WeekdayHourCounts weekdayHourTally(const SqlCondition &filter) = 0;

    // Asked about ten times a second (or more often) while a call works; true
    // ends the call, which throws StepError, a server's query killed on the
    // server too (a server's store then refuses every later call). Set it
    // before the calls it is to end.
    virtual void setCancelCheck(CancelCheck check) = 0;
};

// Opens the tallies of the connected store anew, on the thread that calls it
// (a store answers one thread, and a cancelled one no more calls), with its
// cancel check asked from the opening on. Throws StepError. Empty: the
// windows count the database file.
using StoreTalliesOpener = std::function<std::unique_ptr<StoreTallies>(const CancelCheck &check)>;

} // namespace quilvo
