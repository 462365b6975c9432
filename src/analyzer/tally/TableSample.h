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

// Whether SQLite reads the whole table (or a whole index) to find filter's
// records, rather than seeking them through an index. Throws StepError.
bool FilterScansTable(TallySource &source, const SqlCondition &filter);

// Whether finding filter's records costs about a reading of the whole
// table anyway: it keeps many of them (KeepsManyRecords), or SQLite finds
// them only by scanning (FilterScansTable). Throws StepError.
bool FilterReadsMostOfTable(TallySource &source, const SqlCondition &filter);

// Whether at least about half the rowids up to the table's last are in use,
// judged from runs of rowids spread over it: an array by rowid then costs at
// most twice the records. Throws StepError.
bool RowidsLieClose(TallySource &source);

} // namespace quilvo
