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

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Digits with at most one decimal point, at least one digit.
bool IsPlainDecimal(std::string_view text)
{
    bool digit = false;
    bool point = false;
    for (const char c : text) {
        if (IsDigit(c))
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

void AppendQuotedWhereNeeded(std::string &out, std::string_view prefix, std::string_view field)
{
    const bool quoted = NeedsQuotes(field);
    if (quoted)
        out.push_back('"');
    out.append(prefix);
    if (!quoted) {
        out.append(field);
        return;
    }
    for (const char c : field) {
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

} // namespace

bool RunsAsFormula(std::string_view field)
{
    if (field.empty())
        return false;
    switch (field.front()) {
    case '=':
    case '+':
    case '@':
        return true;
    case '-':
        return field.size() > 1 && !IsPlainDecimal(field.substr(1));
    default:
        return false;
    }
}

void AppendCsvField(std::string &out, std::string_view field)
{
    AppendQuotedWhereNeeded(out, RunsAsFormula(field) ? std::string_view("'") : std::string_view(), field);
}

void AppendRawCsvField(std::string &out, std::string_view field)
{
    AppendQuotedWhereNeeded(out, {}, field);
}

} // namespace quilvo
