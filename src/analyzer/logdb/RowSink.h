#pragma once
// Where an import puts its parsed rows, one at a time, in log order.
#include <QtGlobal>
#include <string_view>

namespace quilvo {

// One row in UTF-8 byte views, already cut to the column widths.
// The views need only stay valid until append() returns.
struct LogRow {
    std::string_view clientAddress;
    std::string_view userName;
    std::string_view accessTime; // "YYYY-MM-DD HH:MM:SS"
    qint64 bytes = 0;
    std::string_view status;
    std::string_view method;
    std::string_view url;
    std::string_view parameters;
};

// Appended rows are pending until a commit hands them on for good. A failed
// write throws StepError and keeps the pending rows, so commit() retries them,
// or dropPending() gives them up; rowsCommitted() never counts a lost row.
class RowSink {
public:
    virtual ~RowSink() = default;
    virtual void append(const LogRow &row) = 0; // throws StepError
    virtual void commit() = 0;                  // throws StepError
    virtual void dropPending() = 0;
    virtual qint64 rowsCommitted() const = 0;
    virtual qint64 rowsPending() const = 0;
};

} // namespace quilvo
