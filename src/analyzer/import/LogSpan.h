#pragma once
// What an import that appends reads of each log, and what it has taken: the
// import driver asks its LogSpanSource before a file and tells it after.
#include <QString>
#include <QtGlobal>
#include <optional>

namespace quilvo {

struct LogSpan {
    qint64 startOffset = 0;        // content bytes already taken: reading starts here
    qint64 startLine = 0;          // lines already taken
    bool holdBackHalfLine = false; // a last line without its line end is left for the next run
};

// Where the reading of a log stopped, every line before it stored.
struct LogSpanEnd {
    qint64 endOffset = 0; // after the last complete line read
    qint64 lines = 0;     // lines read, those taken before included
    qint64 lastLineStart = 0;
};

class LogSpanSource {
public:
    virtual ~LogSpanSource() = default;
    // Before path is read: the part to read, nullopt when nothing of it is new
    // (the file is not read). Throws StepError.
    virtual std::optional<LogSpan> spanOf(const QString &path) = 0;
    // After path was read to its end and its rows handed to the store's sink. Throws StepError.
    virtual void taken(const QString &path, const LogSpanEnd &end) = 0;
};

} // namespace quilvo
