#pragma once
// A Jet LIKE pattern (see JetLike.h) as an RE2 expression for ClickHouse's
// match(): anchored at both ends and meant for the text after lower(), which
// folds A-Z only. Letter case beyond ASCII is spelled out in character
// classes (every character Unicode simple case folding makes equal, and for
// the ranges of a list also the upper-case forms), so match() keeps exactly
// the valid UTF-8 texts JetLikeMatch keeps.
#include <QString>
#include <string>

namespace quilvo {

std::string JetPatternRegex(const QString &pattern);

} // namespace quilvo
