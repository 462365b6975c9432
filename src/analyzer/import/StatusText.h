#pragma once
// Descriptive texts of the HTTP status codes the log list shows.
#include <string_view>

namespace quilvo {

// The stored status for a status text of a log line: the descriptive UTF-8
// text (beginning with the three digits) when status equals a known code
// exactly, otherwise status itself. The returned view of a known code refers
// to static storage.
std::string_view StatusText(std::string_view status);

} // namespace quilvo
