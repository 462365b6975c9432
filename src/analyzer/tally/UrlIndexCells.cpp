#include "analyzer/tally/UrlIndexCells.h"
#include "analyzer/logdb/NocaseCollation.h"
#include "analyzer/tally/HalvesScan.h"
#include "analyzer/tally/TableSample.h"
#include "analyzer/tally/TallyQuery.h"
#include "analyzer/tally/TallySource.h"
#include <algorithm>
#include <string>
#include <string_view>

namespace quilvo {

namespace {

const QString &UrlColumn()
{
    static const QString column = QStringLiteral("対象URL");
    return column;
}

// Counts the kept entries of one or more ranges of the URL index, walked in order.
class GroupWalker {
public:
    explicit GroupWalker(const RowidKeys &keys) : m_keys(keys) { m_groups.cellStart.push_back(0); }

    void walk(TallySource &source, const SqlCondition &range)
    {
        source.forEachRow(IndexWalkSql(UrlColumn(), range), [this](sqlite3_stmt *row) {
            const qint64 rowid = sqlite3_column_int64(row, 0);
            const qint32 key = rowid >= 0 && quint64(rowid) < m_keys.size() ? m_keys[size_t(rowid)] : kNotKept;
            if (key == kNotKept)
                return;
            const std::string_view text = ColumnText(row, 1);
            if (m_groupKeys.empty() || text != m_lastText) {
                if (!m_groupKeys.empty() &&
                    CompareNocase(int(text.size()), text.data(), int(m_spelling.size()), m_spelling.data()) == 0) {
                    if (text < std::string_view(m_spelling))
                        m_spelling.assign(text);
                } else {
                    close();
                    m_spelling.assign(text);
                }
                m_lastText.assign(text);
            }
            m_groupKeys.push_back(key);
        });
    }

    UrlGroupCells finish()
    {
        close();
        return std::move(m_groups);
    }

private:
    void close()
    {
        if (m_groupKeys.empty())
            return;
        std::sort(m_groupKeys.begin(), m_groupKeys.end());
        for (const qint32 key : m_groupKeys) {
            if (m_groups.cells.size() > m_groups.cellStart.back() && m_groups.cells.back().key == key)
                ++m_groups.cells.back().count;
            else
                m_groups.cells.push_back({key, 1});
        }
        m_groups.cellStart.push_back(m_groups.cells.size());
        m_groups.spellings.append(QString::fromUtf8(m_spelling.data(), qsizetype(m_spelling.size())));
        m_groupKeys.clear();
    }

    const RowidKeys &m_keys;
    UrlGroupCells m_groups;
    std::vector<qint32> m_groupKeys; // the keys of the open group's kept entries
    std::string m_spelling;
    std::string m_lastText;
};

void Append(UrlGroupCells &groups, const UrlGroupCells &more)
{
    const size_t base = groups.cells.size();
    groups.spellings += more.spellings;
    groups.cells.insert(groups.cells.end(), more.cells.begin(), more.cells.end());
    for (size_t i = 1; i < more.cellStart.size(); ++i)
        groups.cellStart.push_back(more.cellStart[i] + base);
}

} // namespace

UrlGroupCells CountAlongUrlIndex(TallySource &source, const RowidKeys &keys)
{
    const std::optional<QString> middle = SampledMiddleText(source, UrlColumn());
    if (!middle) {
        GroupWalker walker(keys);
        walker.walk(source, {});
        return walker.finish();
    }
    // A group lies wholly on one side of the middle text; NULLs sort first.
    const SqlCondition lowerRange{UrlColumn() + QStringLiteral(" < ?"), {*middle}};
    const SqlCondition upperRange{UrlColumn() + QStringLiteral(" >= ?"), {*middle}};
    auto [lower, upper] = OnTwoConnections(
        source, lowerRange, upperRange, [&keys, &lowerRange](TallySource &connection, const SqlCondition &range) {
            GroupWalker walker(keys);
            if (&range == &lowerRange)
                walker.walk(connection, {UrlColumn() + QStringLiteral(" IS NULL"), {}});
            walker.walk(connection, range);
            return walker.finish();
        });
    Append(lower, upper);
    return std::move(lower);
}

} // namespace quilvo
