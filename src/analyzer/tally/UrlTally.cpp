#include "analyzer/tally/UrlTally.h"
#include "analyzer/tally/TallyQuery.h"
#include "analyzer/tally/TallySource.h"

namespace quilvo {

std::vector<UrlCount> RunUrlTally(TallySource &source, const SqlCondition &filter)
{
    std::vector<UrlCount> rows;
    const UrlGrouping grouping = filter.isEmpty() ? UrlGrouping::UrlIndex : UrlGrouping::SortFilteredRows;
    source.forEachRow(UrlTallySql(filter, grouping), [&rows](sqlite3_stmt *row) {
        const std::string_view url = ColumnText(row, 0);
        rows.push_back({QString::fromUtf8(url.data(), qsizetype(url.size())), sqlite3_column_int64(row, 1)});
    });
    return rows;
}

} // namespace quilvo
