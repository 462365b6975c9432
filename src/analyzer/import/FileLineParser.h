#pragma once
// The parser of one log file's lines, by the format its check found.
#include "analyzer/import/LogFileCheck.h"
#include "analyzer/import/LogLineParser.h"
#include "analyzer/import/W3cLineParser.h"
#include <variant>

namespace quilvo {

class FileLineParser {
public:
    // W3cExtended reads W3C extended lines; every other kind NCSA lines (a
    // file read after its check failed and was ignored is taken as NCSA).
    // Throws std::invalid_argument when utcOffsetText is not "+hhmm" / "-hhmm".
    FileLineParser(LogFileKind format, const QString &utcOffsetText, const NotExtList &exclusions);

    // The row of line to store, or null when the line gives none (excluded,
    // a directive); valid until the next call. Throws LineError on a malformed line.
    const LogRow *parse(std::string_view line);

private:
    std::variant<LogLineParser, W3cLineParser> m_parser;
};

} // namespace quilvo
