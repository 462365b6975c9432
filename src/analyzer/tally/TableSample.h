#pragma once
// Judgements about the table WWW from a few rows spread over it, for the
// tallies that choose how to read it.
#include "analyzer/logdb/SqlCondition.h"
#include <QString>

namespace quilvo {

class TallySource;

// Whether filter keeps a quarter of the records or more, judged from runs of
// rows spread over the table. Throws StepError.
bool KeepsManyRecords(TallySource &source, const SqlCondition &filter);

} // namespace quilvo
