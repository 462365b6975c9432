#pragma once
// Splits a log file into lines by the line-ending setting, reading big blocks.
#include "analyzer/import/LogFileBytes.h"
#include <QString>
#include <string_view>
#include <vector>

namespace quilvo {

// The stored values of the LineFeedTp setting. In every mode a line ends at
// CR LF, LF or a lone CR (a log record never holds either byte, and logs come
// with all three), and the last line counts without a line end. Lf drops NUL
// bytes from the lines; CrLf and Cr keep them.
enum class LineEnding : int { CrLf = 0, Lf = 1, Cr = 2 };

// The stored setting as a mode; values other than 1 and 2 read as CR+LF.
inline LineEnding LineEndingFromSetting(int lineFeedTp)
{
    return lineFeedTp == 1 ? LineEnding::Lf : lineFeedTp == 2 ? LineEnding::Cr : LineEnding::CrLf;
}

// The UTF-8 byte-order mark some editors and servers write before the first line.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// kUtf8ByteOrderMark's size when start begins with it, else 0.
inline qsizetype ByteOrderMarkSize(std::string_view start)
{
    return start.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark ? qsizetype(kUtf8ByteOrderMark.size()) : 0;
}

class LineReader {
public:
    enum class Next { Line, TooLong, End };

    // Longest line kept by default; longer ones are skipped and reported as TooLong.
    static constexpr qsizetype kDefaultMaxLine = 16 * 1024 * 1024;

    // Opens path for reading (a gzip file through zlib, LogFileBytes). Throws
    // StepError when it cannot be opened. A UTF-8 byte-order mark at the
    // file's start is passed over.
    LineReader(const QString &path, LineEnding ending, qsizetype maxLineLength = kDefaultMaxLine);

    // Before the first next(): starts at offset, the start of line lineNumber + 1,
    // as if the lines before it had been read. Throws StepError.
    void skipTo(qint64 offset, qint64 lineNumber);
    // A last line without its line end, which a log still being written may
    // yet complete, is not returned: next() ends before it, position() at its start.
    void holdBackHalfLine() { m_holdBack = true; }

    // Line: line holds the next line without its line end, a view into the
    // reader's buffer valid until the next call. TooLong: a line longer than
    // the maximum was skipped (it counts in lineNumber()). End: no more lines.
    // Throws StepError on a read error; calling again retries the read.
    Next next(std::string_view &line);

    qint64 lineNumber() const { return m_lineNumber; }         // lines returned so far, 1-based number of the last one
    qint64 position() const { return m_bufferOffset + m_pos; } // bytes consumed, line ends included
    qint64 length() const { return m_length; }                 // file length in bytes when it was opened
    // How far through the file's length() the reading is: position(), or for a gzip file the compressed bytes read.
    qint64 progressPosition() const { return m_bytes.compressed() ? m_bytes.filePosition() : position(); }
    qint64 lastLineStart() const { return m_lastLineStart; }    // where the line last returned began
    bool compressed() const { return m_bytes.compressed(); }
    const QString &path() const { return m_path; }

private:
    // Index of the CR or LF ending the line that starts at m_pos, searching
    // from `from`; -1 when the buffered bytes hold no complete line end.
    qsizetype findLineEnd(qsizetype from) const;
    qsizetype lineEndWidth(qsizetype end) const;
    void fill(); // reads the next block; sets m_eof at the end of the file
    Next takeLine(qsizetype end, std::string_view &line);
    std::string_view dropNuls(char *begin, char *end) const;

    QString m_path;
    LogFileBytes m_bytes;
    LineEnding m_ending;
    qsizetype m_maxLine;
    std::vector<char> m_buffer;
    qsizetype m_pos = 0;       // start of the unread bytes
    qsizetype m_end = 0;       // end of the buffered bytes
    qsizetype m_scanned = 0;   // bytes after m_pos already searched for a line end
    qint64 m_bufferOffset = 0; // file offset of m_buffer[0]
    qint64 m_length = 0;
    qint64 m_lineNumber = 0;
    qint64 m_lastLineStart = 0;
    bool m_holdBack = false;
    bool m_eof = false;
    bool m_discarding = false; // inside a line that is too long
    bool m_startSeen = false;  // the file's first bytes were looked at for a byte-order mark
};

} // namespace quilvo
