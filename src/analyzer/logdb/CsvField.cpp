#include "analyzer/logdb/CsvField.h"

namespace quilvo {

void AppendCsvField(std::string &out, std::string_view field)
{
    if (field.find_first_of("\",\r\n") == std::string_view::npos) {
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
