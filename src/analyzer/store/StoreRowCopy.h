#pragma once
// The rows of one store appended to the import of another: a merge of files
// into a server, or of a server's rows into a file.
#include <QtGlobal>
#include <functional>
#include <optional>

namespace quilvo {

class LogStore;
class RowSink;

// Appends every row of from, in its stored order, to sink (which commits as
// it goes; the caller commits the rest). keepGoing is asked after each row;
// false stops the copy. The rows appended, nullopt when stopped. Throws
// StepError.
std::optional<qint64> AppendStoreRows(LogStore &from, RowSink &sink, const std::function<bool()> &keepGoing);

} // namespace quilvo
