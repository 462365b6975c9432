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

// Digits with at most one decimal point, at least one digit; the digits
// before the point may be grouped in threes by commas, as the list shows
// its byte counts ("1,234,567").
bool IsPlainDecimal(std::string_view text)
{
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const auto allDigits = [](std::string_view part) {
        for (const char c : part)
            if (!IsDigit(c))
                return false;
        return true;
    };
    if (!allDigits(fraction) || (whole.empty() && fraction.empty()))
        return false;
    const std::size_t firstComma = whole.find(',');
    if (firstComma == std::string_view::npos)
        return allDigits(whole);
    if (firstComma == 0 || firstComma > 3 || !allDigits(whole.substr(0, firstComma)))
        return false;
    for (std::size_t at = firstComma; at < whole.size(); at += 4)
        if (whole[at] != ',' || whole.size() - at < 4 || !allDigits(whole.substr(at + 1, 3)))
            return false;
    return true;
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
