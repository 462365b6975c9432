#pragma once
// Turns one NCSA log line into the row values of the log table.
#include "analyzer/logdb/LogTableWriter.h"
#include "analyzer/state/NotExtList.h"
#include <QString>
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quilvo {

// A line whose parts cannot be read; reason is a short English text for the
// CLI and a Japanese-free description for the error report.
class LineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LogLineParser {
public:
    // utcOffsetText: "+hhmm" / "-hhmm", the local offset the times are shifted into.
    LogLineParser(const QString &utcOffsetText, NotExtList exclusions);

    enum class Result { Stored, Excluded };

    // line: the raw bytes of one line with surrounding spaces removed (UTF-8 when
    // valid, else code page 932). Throws LineError on a malformed line.
    // On Stored, row() holds the row values (cut to the column widths, status
    // text replaced, bytes as a number); its views stay valid until the next call.
    Result GetWebItem(std::string_view line);
    const LogRow &row() const { return m_row; }

private:
    struct Request {
        std::string_view method;
        std::string_view url;
        std::string_view parameters;
    };
    static Request splitRequest(std::string_view request);
    // Status and bytes from the text after the request, then every value cut
    // into m_row. Throws LineError when the bytes do not fit a long.
    void storeRow(std::string_view client, std::string_view user, const Request &request,
                  std::string_view statusAndBytes);
    std::string_view utf8Line(std::string_view line);
    void readAccessTime(std::string_view timeText);
    // AnsiLeft of value into the scratch buffer of slot when it is not ASCII.
    std::string_view cut(std::string_view value, int width, std::size_t slot);

    LogRow m_row;
    NotExtList m_exclusions;
    std::string m_localOffset; // "+hhmm" / "-hhmm", checked by the constructor
    bool m_lineIsAscii = true;
    std::string m_decoded;                   // the line in UTF-8 when it came as code page 932
    std::array<std::string, 6> m_cutScratch; // AnsiLeft results of non-ASCII values, one per cut column
    char m_time[20] = {};                    // "YYYY-MM-DD HH:MM:SS"
};

} // namespace quilvo
