#pragma once
// The two cross tables, each counted in one pass over the records of the
// filter: the grouping and pivoting happen here instead of in a TRANSFORM
// query, with no limit on the number of columns.
#include "analyzer/logdb/SqlCondition.h"
#include "analyzer/tally/CrossTable.h"
#include "analyzer/tally/TimeUnit.h"

namespace quilvo {

class TallySource;

// Rows: client addresses; columns: URLs. Throws StepError.
CrossTable RunClientUrlTally(TallySource &source, const SqlCondition &filter);
// Rows: URLs; columns: the occurring values of unit. Throws StepError, also
// for an access time that is not "YYYY-MM-DD HH:MM:SS".
CrossTable RunUrlTimeTally(TallySource &source, const SqlCondition &filter, TimeUnit unit);

} // namespace quilvo
