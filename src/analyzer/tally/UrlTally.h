#pragma once
// The URL tally: requests per target URL, the busiest first.
#include "analyzer/logdb/SqlCondition.h"
#include <QString>
#include <vector>

namespace quilvo {

class TallySource;

struct UrlCount {
    QString url;
    qint64 count = 0;
};

// One row per URL of the records of filter, by count descending, then URL
// ascending (NOCASE). Throws StepError.
std::vector<UrlCount> RunUrlTally(TallySource &source, const SqlCondition &filter);

} // namespace quilvo
