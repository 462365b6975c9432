#pragma once
// The store an import fills: a new database file, or the table of a server.
// The import driver calls create(), then open() once, appends through the
// sink, and ends with finish() (the rows become the store's) or abandon().
#include "analyzer/logdb/LogSchema.h"
#include <QString>
#include <memory>
#include <optional>

namespace quilvo {

class RowSink;

class ImportTarget {
public:
    virtual ~ImportTarget() = default;
    // For messages and the error report: the file's path or the store's location.
    virtual QString location() const = 0;
    // Makes the empty store the rows go to. Throws StepError.
    virtual void create() = 0;
    // The sink of the rows; valid until finish() or abandon(). Throws StepError.
    virtual std::unique_ptr<RowSink> open() = 0;
    // After the last row (the sink is gone): makes the rows the store's
    // (indexes, moving staged rows in) and returns the first and last access
    // time of the whole store, nullopt when it is empty. Throws StepError.
    virtual std::optional<LogPeriod> finish() = 0;
    // After an Abort: leaves the store as an aborted import leaves it. Never throws.
    virtual void abandon() noexcept = 0;
};

} // namespace quilvo
