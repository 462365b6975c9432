#pragma once
// The weekday and hour chart: counts per weekday and per hour of the day,
// their per-day averages, the summary lines and the CSV lines.
#include "analyzer/browse/UserNotice.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/logdb/SqlCondition.h"
#include "analyzer/tally/TallyQuery.h"
#include <QStringList>
#include <array>
#include <optional>

namespace quilvo {

class TallySource;

struct WeekdayHourCounts {
    std::array<qint64, 7> weekday{};  // [0] Sunday .. [6] Saturday
    std::array<int, 7> weekdayDays{}; // distinct dates of that weekday holding records
    std::array<qint64, 24> hour{};    // [h] hour h, 0..23
    qint64 total = 0;
};

// One pass over the access times of filter; without a filter, counts through
// the time index where the times allow. Throws StepError, also for an access
// time that is not "YYYY-MM-DD HH:MM:SS".
WeekdayHourCounts RunWeekdayHourTally(TallySource &source, const SqlCondition &filter);

enum class ChartMode { Totals, Averages };

// The values the chart shows. Averages: a weekday's count ÷ its dates, an
// hour's count ÷ logDayCount, each rounded half up to one decimal in single
// precision (RoundDigits), 0 where the divisor is 0.
struct WeekdayHourValues {
    std::array<double, 7> weekday{};
    std::array<double, 24> hour{};
    std::optional<double> dailyAverage; // averages only: the sum of the hour values, rounded to one decimal
};
WeekdayHourValues ChartValues(const WeekdayHourCounts &counts, ChartMode mode, int logDayCount);

// A value as the chart's labels and its CSV show it: the shortest decimal
// text ("12", "3.5").
QString ChartValueText(double value);

// The refusal of an empty specified URL ("実行ｴﾗｰ", "指定URLが未入力です。",
// style 10), or nullopt when the chart may run.
std::optional<UserNotice> CheckChartTarget(const TallyTarget &target);

// "件数 = 1,234" (or "該当なし" for no record), " ： ", the view period as
// "yyyy/MM/dd(aaa)～yyyy/MM/dd(aaa)", " ： ", logDayCount, "日間".
QString ChartSummaryLine(qint64 total, const std::optional<LogPeriod> &viewPeriod, int logDayCount);
// "(１日平均 1,234 件）" in averages mode, else empty.
QString ChartAverageLine(const WeekdayHourValues &values);

// The lines of the chart's CSV file without line ends: optionally
// "曜日,ｱｸｾｽ数", "日,v" .. "土,v", ",", optionally "時間帯,ｱｸｾｽ数",
// "0～1,v" .. "23～24,v".
// The top end of a bar, in twips inside its chart box: bottom for no bar,
// bottom - height for the largest value, the others in proportion; bottom
// when largest is 0.
int ChartBarTop(double value, double largest, int bottom, int height);
// The colour of hour bar h (0..23) as red, green, blue: symmetric about noon,
// black at midnight, lightest blue at 11 and 12.
std::array<int, 3> HourBarRgb(int hour);

enum class CsvHeadings { Without, With };
QStringList ChartCsvLines(const WeekdayHourValues &values, CsvHeadings headings);

} // namespace quilvo
