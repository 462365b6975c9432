#pragma once
// Counts and spans measured over a view on a log database connection
// (LogDatabase, so that the Jet-dialect functions exist). Each function runs
// its own read-only queries and throws StepError when the database refuses one.
#include "analyzer/browse/ViewQuery.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/logdb/SqlCondition.h"
#include <QSqlDatabase>
#include <optional>

namespace quilvo {

class ViewState;

// The records of row's view joined with target (ViewCountQuery). Where SQLite
// would read the whole table for them, the two rowid halves are counted at
// once, the upper on a second connection to the same file.
qint64 CountViewRecords(QSqlDatabase db, const ViewQueryRow &row, const SqlCondition &target = {});

// Number of distinct calendar dates of 接続日時 among the rows of condition
// (the all-address view's); 0 when none.
int GetRealDayCnt(QSqlDatabase db, const SqlCondition &condition);

// Earliest and latest 接続日時 among the rows of condition, each read as one
// end of the 接続日時 index; nullopt when no row matches.
std::optional<LogPeriod> ReadViewPeriod(QSqlDatabase db, const SqlCondition &condition);

// Calendar days from the first to the last date, both included; 1 while no
// period was ever measured (both ends then count as one and the same day).
int LogSpanDays(const std::optional<LogPeriod> &viewPeriod);

// The all-address view's measures into state, from its ViewQuery row:
// ViewPeriod (kept when the view is empty), LogSpanDays and LogDayCount.
void MeasureAllAddressView(QSqlDatabase db, ViewState &state);
// The same from the view's measured period (ReadViewPeriod) and date count (GetRealDayCnt).
void ApplyAllAddressMeasures(ViewState &state, const std::optional<LogPeriod> &period, int dayCount);

} // namespace quilvo
