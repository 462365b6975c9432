/*
 * Hides which of two log formats is being read behind one parse call. The parser is picked once
 * from the file kind and kept in a variant for the object's lifetime.
 */
#include "analyzer/import/FileLineParser.h"

namespace quilvo {

namespace {

std::variant<LogLineParser, W3cLineParser> MakeParser(LogFileKind format, const QString &utcOffsetText,
                                                      const NotExtList &exclusions)
{
    if (format == LogFileKind::W3cExtended)
        return W3cLineParser(utcOffsetText, exclusions);
    return LogLineParser(utcOffsetText, exclusions);
}

} // namespace

FileLineParser::FileLineParser(LogFileKind format, const QString &utcOffsetText, const NotExtList &exclusions)
    : m_parser(MakeParser(format, utcOffsetText, exclusions))
{
}

const LogRow *FileLineParser::parse(std::string_view line)
{
    // The caller gets a pointer to the parser's row and does not own it; a line whose result is
    // not Stored gives nullptr.
    if (auto *ncsa = std::get_if<LogLineParser>(&m_parser))
        return ncsa->GetWebItem(line) == LogLineParser::Result::Stored ? &ncsa->row() : nullptr;
    auto &w3c = std::get<W3cLineParser>(m_parser);
    return w3c.parse(line) == W3cLineParser::Result::Stored ? &w3c.row() : nullptr;
}

} // namespace quilvo
