#pragma once
// One CSV field as RFC 4180 writes it, on bytes. Works for UTF-8 and for
// code page 932 alike: the bytes it looks at (" , CR LF) never occur inside
// a multi-byte character of either.
#include <string>
#include <string_view>

namespace quilvo {

// Appends field to out, in double quotes (inner quotes doubled) only when it
// holds a double quote, a comma, a CR or an LF.
void AppendCsvField(std::string &out, std::string_view field);

} // namespace quilvo
