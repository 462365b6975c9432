#pragma once
// The SQL of the four tallies, as text plus bound values: each reads the
// records of one filter, the view's condition joined with the tally's own
// target-URL condition.
#include "analyzer/browse/TargetFilter.h"
#include "analyzer/browse/ViewQuery.h"
#include "analyzer/logdb/SqlCondition.h"

namespace quilvo {

class ViewState;

// What a tally window receives from its list window, and its own controls.
struct TallyTarget {
    TargetUrlChoice choice = TargetUrlChoice::AllUrls;
    QString typedText; // the specified-URL box, read for SpecifiedUrl only
};

// The target a list window handed over (TargetChoice, TargetText).
TallyTarget HandedOverTarget(const ViewState &state);

// ViewCondition of the state's CurrentViewKind (none for ViewKind::None)
// joined with the target's TargetFilter built from settings.
SqlCondition TallyCondition(const ViewState &state, const TallyTarget &target, const TargetFilterSettings &settings);

// "SELECT 対象URL, COUNT(*) AS ｱｸｾｽ数 FROM WWW [WHERE f] GROUP BY 対象URL
// ORDER BY 2 DESC, 1": the busiest URL first, equal counts by URL, each group
// shown by its first record. It walks the URL index: for the whole table it
// reads no row, but with a filter it fetches every row in URL order to test it.
BoundSql UrlTallySql(const SqlCondition &filter);
// Records a tally reads one at a time: columns of the records of filter,
// read from `from` (the table, maybe with the index to walk named).
struct RecordScan {
    QString columns;
    SqlCondition filter;
    QString from = QStringLiteral("WWW");
};

// "SELECT columns FROM from [WHERE filter]".
BoundSql SelectSql(const RecordScan &scan);

// The records of a filtered URL tally counted by the program: URL, rowid.
RecordScan UrlRowidScan(const SqlCondition &filter);

// The records of filter by rowid: rowid, then the columns also names.
// They are read from the table itself, which the caller splits into rowid
// ranges (where an index answers filter, as the time index answers a
// period, each range would otherwise walk the index's whole range).
RecordScan RowidScan(const SqlCondition &filter, const QStringList &also = {});

// The entries of column's index within range, walked in its order: rowid,
// column. The index has the column's name.
RecordScan IndexWalk(const QString &column, const SqlCondition &range);

// The records of the client × URL table: client address, URL.
RecordScan ClientUrlScan(const SqlCondition &filter);
BoundSql ClientUrlScanSql(const SqlCondition &filter);

// The records of the URL × time-unit table: URL, access time.
RecordScan UrlTimeScan(const SqlCondition &filter);
BoundSql UrlTimeScanSql(const SqlCondition &filter);

// The access times of the weekday and hour chart.
RecordScan AccessTimeScan(const SqlCondition &filter);
BoundSql AccessTimeScanSql(const SqlCondition &filter);

} // namespace quilvo
