#pragma once
// One comparison of a column with a user's wildcard pattern (Jet LIKE:
// * ? # [..], case-insensitive); the pattern travels only as a bound value.
#include "analyzer/logdb/SqlCondition.h"
#include <QString>

namespace quilvo {

enum class MatchSense { Including, Excluding }; // LIKE or NOT LIKE

// Whether a comparison also uses the range of the pattern's literal prefix
// (see LiteralPrefix).
enum class PrefixRange { None, Indexed };

// "column like ?" or "column not like ?" with the pattern bound. With
// PrefixRange::Indexed and a literal prefix P, an including comparison becomes
// "(column like ? AND column >= ? AND column < ?)" bound to pattern, P and P
// with its last character raised by one, which selects the same rows and lets
// SQLite seek the column's index; an excluding one becomes
// "(column < ? OR column >= ? OR column not like ?)" bound to P, the raised P
// and pattern: the same rows, with like() called only inside the range.
// column must be a column of WWW declared COLLATE NOCASE.
SqlCondition PatternCondition(const QString &column, const QString &pattern, MatchSense sense,
                              PrefixRange range = PrefixRange::None);

// The leading run of pattern that can only match itself byte for byte: ASCII
// characters that are neither letters (the match ignores letter case, the
// collation only folds ASCII) nor wildcards (* ? # [), nor control
// characters. Case folding never maps another character onto such a
// character, so every matching text starts with exactly these bytes.
QString LiteralPrefix(const QString &pattern);

} // namespace quilvo
