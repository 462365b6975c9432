#pragma once
// Turns one NCSA log line into the row values of the log table.
#include "analyzer/import/LogRowBuilder.h"
#include "analyzer/state/NotExtList.h"
#include <QString>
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
    const LogRow &row() const { return m_builder.row(); }

private:
    struct Request {
        std::string_view method;
        std::string_view url;
        std::string_view parameters;
    };
    static Request splitRequest(std::string_view request);
    // Status and bytes from the text after the request, then every value cut
    // into the row. Throws LineError when the bytes do not fit a 64-bit integer.
    void storeRow(std::string_view client, std::string_view user, const Request &request,
                  std::string_view statusAndBytes);
    void readAccessTime(std::string_view timeText);

    LogRowBuilder m_builder;
    NotExtList m_exclusions;
    std::string m_localOffset; // "+hhmm" / "-hhmm", checked by the constructor
};

} // namespace quilvo
