/*
 * Counts access times per weekday and hour, then turns the counts into chart values, label texts,
 * bar geometry and CSV lines. The tally tries the time index first when there is no filter, and
 * otherwise scans into date-and-hour counters that are folded afterwards. ChartValues makes totals
 * or averages of the counts, and its result feeds the average line and the CSV; a daily average is
 * present only in averages mode, which is how ChartAverageLine tells the modes apart.
 */
#include "analyzer/tally/WeekdayHourTally.h"
#include "analyzer/browse/PeriodSelection.h"
#include "analyzer/tally/HalvesScan.h"
#include "analyzer/tally/TallySource.h"
#include "analyzer/tally/WeekdayHourIndexCount.h"
#include "analyzer/tally/TallyTexts.h"
#include "analyzer/tally/TimeUnit.h"
#include "common/ErrorReport.h"
#include "common/General.h"
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace quilvo {

namespace {

QString TimeText(std::string_view time)
{
    return QString::fromUtf8(time.data(), qsizetype(time.size()));
}

double Average(qint64 count, int divisor)
{
    if (divisor <= 0)
        return 0;
    return RoundDigits(float(double(count) / divisor), 1);
}

} // namespace

WeekdayHourCounts RunWeekdayHourTally(TallySource &source, const SqlCondition &filter)
{
    const ReadSnapshot snapshot(source); // one state of the file, for both connections
    // When the index cannot give the counts, control falls through to the scan below.
    if (filter.isEmpty()) {
        if (std::optional<WeekdayHourCounts> counts = CountWeekdayHoursByIndex(source.handle()))
            return *counts;
    }
    // Records per date and hour (yyyymmdd * 24 + hour): a few thousand
    // entries however many records, folded into the chart afterwards. The
    // table is read in two rowid halves at once.
    using DateHourCounts = std::unordered_map<qint64, qint64>;
    auto [byDateHour, upper] = ScanInHalves<DateHourCounts>(source, filter, &AccessTimeScan, [] {
        // Neighbouring records often share their hour, so the counter found last is reused while
        // the first 13 characters, "YYYY-MM-DD HH", stay the same. The pointer outlives later
        // insertions because unordered_map does not move its elements when it rehashes.
        return [lastTime = std::string(), last = static_cast<qint64 *>(nullptr)](DateHourCounts &counts,
                                                                                 RecordValues row) mutable {
            const std::string_view time = ValueText(row, 0);
            if (!last || time.size() < 13 || time.compare(0, 13, lastTime, 0, 13) != 0) {
                const std::optional<int> date = TimeUnitValue(TimeUnit::Date, time);
                if (!date)
                    throw StepError(
                        QStringLiteral("unreadable access time '%1' in the table WWW").arg(TimeText(time)));
                // 2024-03-05 14h becomes 20240305 * 24 + 14 = 485767334; dividing by 24 gives the
                // date back, the remainder the hour.
                last = &counts[qint64(*date) * 24 + *TimeUnitValue(TimeUnit::Hour, time)];
                lastTime.assign(time);
            }
            ++*last;
        };
    });
    // An hour whose records lie in both halves has a key in each map, so the counts are added, not
    // inserted.
    for (const auto &[key, count] : upper)
        byDateHour[key] += count;
    WeekdayHourCounts counts;
    std::unordered_set<int> dates;
    for (const auto &[key, count] : byDateHour) {
        const int date = int(key / 24);
        const int weekday = WeekdayOfDate(date) - 1;
        counts.weekday[size_t(weekday)] += count;
        counts.hour[size_t(key % 24)] += count;
        counts.total += count;
        // A date comes up once for each of its hours with records, but must count as one day in
        // the weekday's divisor.
        if (dates.insert(date).second)
            ++counts.weekdayDays[size_t(weekday)];
    }
    return counts;
}

WeekdayHourValues ChartValues(const WeekdayHourCounts &counts, ChartMode mode, int logDayCount)
{
    WeekdayHourValues values;
    float sum = 0;
    for (size_t j = 0; j < 7; ++j)
        values.weekday[j] =
            mode == ChartMode::Totals ? double(counts.weekday[j]) : Average(counts.weekday[j], counts.weekdayDays[j]);
    for (size_t h = 0; h < 24; ++h) {
        values.hour[h] = mode == ChartMode::Totals ? double(counts.hour[h]) : Average(counts.hour[h], logDayCount);
        // Sums the rounded hour values, so the daily average can differ from total / days: 24
        // hours with one record each over 3 days give 24 * 0.3 = 7.2, not 8.
        sum += float(values.hour[h]);
    }
    if (mode == ChartMode::Averages)
        values.dailyAverage = RoundDigits(sum, 1);
    return values;
}

// Values from ten million up get 17 digits, as seven would show 12345678 as 1.234568e+07.
QString ChartValueText(double value)
{
    // Averages are single-precision values: seven digits are all they hold.
    return QString::number(value, 'g', std::abs(value) < 1e7 ? 7 : 17);
}

std::optional<UserNotice> CheckChartTarget(const TallyTarget &target)
{
    // A typed text of blanks alone counts as empty.
    if (target.choice != TargetUrlChoice::SpecifiedUrl || !target.typedText.trimmed().isEmpty())
        return std::nullopt;
    return UserNotice{QStringLiteral("実行ｴﾗｰ"), QStringLiteral("指定URLが未入力です。"), 10};
}

QString ChartSummaryLine(qint64 total, const std::optional<LogPeriod> &viewPeriod, int logDayCount)
{
    const QString count = total >= 1 ? QStringLiteral("件数 = ") + FormatCount(total) : QStringLiteral("該当なし");
    return count + QStringLiteral(" ： ") + PeriodLine(viewPeriod, logDayCount);
}

QString ChartAverageLine(const WeekdayHourValues &values)
{
    if (!values.dailyAverage)
        return {};
    // Rounds half up to a whole number: 1234.5 shows as 1,235.
    return QStringLiteral("(１日平均 ") + FormatCount(qint64(std::floor(*values.dailyAverage + 0.5))) +
           QStringLiteral(" 件）");
}

int ChartBarTop(double value, double largest, int bottom, int height)
{
    if (largest <= 0)
        return bottom;
    // Smaller results lie higher: value 50 of 200 with bottom 1200 and height 1000 gives 950.
    return bottom - int(std::lround(value / largest * height));
}

std::array<int, 3> HourBarRgb(int hour)
{
    // Afternoon hours mirror the morning, 12 to 11 and 23 to 0; at 11 blue would be 385 and is
    // capped at 255.
    const int i = hour < 12 ? hour : 23 - hour;
    return {std::min(10 * i, 255), std::min(20 * i, 255), std::min(35 * i, 255)};
}

QStringList ChartCsvLines(const WeekdayHourValues &values, CsvHeadings headings)
{
    QStringList lines;
    if (headings == CsvHeadings::With)
        lines.append(QStringLiteral("曜日,ｱｸｾｽ数"));
    for (int j = 0; j < 7; ++j)
        lines.append(TimeUnitHeading(TimeUnit::Weekday, j + 1) + QLatin1Char(',') +
                     ChartValueText(values.weekday[size_t(j)]));
    // Two empty cells part the weekday block from the hour block, with or without headings.
    lines.append(QStringLiteral(","));
    if (headings == CsvHeadings::With)
        lines.append(QStringLiteral("時間帯,ｱｸｾｽ数"));
    for (int h = 0; h < 24; ++h)
        lines.append(QStringLiteral("%1～%2,").arg(h).arg(h + 1) + ChartValueText(values.hour[size_t(h)]));
    return lines;
}

} // namespace quilvo
