#include "analyzer/logdb/CsvField.h"

namespace quilvo {

namespace {

// One pass over the bytes (find_first_of searches the four bytes for each byte).
bool NeedsQuotes(std::string_view field)
{
    for (const char c : field)
        if (c == '"' || c == ',' || c == '\r' || c == '\n')
            return true;
    return false;
}

} // namespace

void AppendCsvField(std::string &out, std::string_view field)
{
    if (!NeedsQuotes(field)) {
        out.append(field);
        return;
    }
    out.push_back('"');
    for (const char c : field) {
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

} // namespace quilvo
