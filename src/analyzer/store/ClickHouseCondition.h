#pragma once
// A condition in the file's dialect, as the view, period and target builders
// write it, in ClickHouse SQL with its bound values written in as literals.
// The grammar is exactly theirs:
//   or    := and { (OR | or) and }
//   and   := not { (AND | and) not }
//   not   := (NOT | Not | not) not | "(" or ")" | test
//   test  := column [not] like ? | column op value | number op number
//          | Weekday(接続日時) IN (d, ...)
//   op    := < | <= | > | >= | =        value := ? | 'text'
// Anything else is refused with StepError, never passed on.
//
// The meaning is the file's: texts compare as lower(col) against the
// lowered value (NOCASE folds A-Z only, as lower() does), like becomes
// match() with JetPatternRegex, 接続日時 compares as DateTime('UTC') against
// the value read as a time of that zone, Weekday counts 1 = Sunday. The
// server's columns are never NULL (see ClickHouseStore.h), so SQLite's NULL
// rules have nothing to act on.
#include "analyzer/logdb/SqlCondition.h"
#include <string>

namespace quilvo {

// The expression; "1" for an empty condition. Throws StepError.
std::string ClickHouseCondition(const SqlCondition &condition);

} // namespace quilvo
