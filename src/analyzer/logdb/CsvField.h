#pragma once
// One CSV field as RFC 4180 writes it, on bytes. Works for UTF-8 and for
// code page 932 alike: the bytes it looks at (" , CR LF and the first byte)
// never occur inside a multi-byte character of either.
#include <string>
#include <string_view>

namespace quilvo {

// True when a spreadsheet would run field as a formula: it starts with "=",
// "+" or "@", or with "-" followed by more that is not a plain decimal number
// ("-12", "-1.5" and "-1,234" are numbers, a lone "-" is text).
bool RunsAsFormula(std::string_view field);

// Appends field to out, in double quotes (inner quotes doubled) only when it
// holds a double quote, a comma, a CR or an LF. A field that RunsAsFormula
// gets a leading apostrophe, so a spreadsheet shows it as the text it is:
// URLs, user names and parameters hold whatever a client sent. Every CSV
// meant for a spreadsheet goes through here.
void AppendCsvField(std::string &out, std::string_view field);

// The same without the apostrophe: the table's texts exactly, for scripts
// that read them back (the command line's dump).
void AppendRawCsvField(std::string &out, std::string_view field);

} // namespace quilvo
