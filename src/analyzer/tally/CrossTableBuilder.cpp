#include "analyzer/tally/CrossTableBuilder.h"
#include <algorithm>

namespace quilvo {

void CrossTableBuilder::add(std::string_view rowKey, std::string_view columnKey)
{
    m_cells.add(m_rows.id(rowKey), m_textColumns.id(columnKey));
}

void CrossTableBuilder::add(std::string_view rowKey, int columnValue)
{
    if (m_lastValueColumn < 0 || columnValue != m_lastValue) {
        m_lastValueColumn = valueColumn(columnValue);
        m_lastValue = columnValue;
    }
    m_cells.add(m_rows.id(rowKey), m_lastValueColumn);
}

int CrossTableBuilder::valueColumn(int value)
{
    const auto [at, added] = m_valueColumns.try_emplace(value, int(m_values.size()));
    if (added)
        m_values.push_back(value);
    return at->second;
}

void CrossTableBuilder::merge(const CrossTableBuilder &other)
{
    // Every spelling of a group is offered, so the group keeps its smallest one.
    std::vector<int> rowIds(size_t(other.m_rows.size()));
    for (size_t i = 0; i < rowIds.size(); ++i)
        rowIds[i] = m_rows.id(other.m_rows.spellingBytes(int(i)));
    std::vector<int> columnIds;
    if (other.m_values.empty()) {
        columnIds.resize(size_t(other.m_textColumns.size()));
        for (size_t i = 0; i < columnIds.size(); ++i)
            columnIds[i] = m_textColumns.id(other.m_textColumns.spellingBytes(int(i)));
    } else {
        for (const int value : other.m_values)
            columnIds.push_back(valueColumn(value));
    }
    other.m_cells.forEach([&](int row, int column, qint64 count) {
        m_cells.add(rowIds[size_t(row)], columnIds[size_t(column)], count);
    });
}

std::vector<int> CrossTableBuilder::columnOrder() const
{
    if (m_values.empty())
        return m_textColumns.sortedIds();
    std::vector<int> ids(m_values.size());
    for (size_t i = 0; i < ids.size(); ++i)
        ids[i] = int(i);
    std::sort(ids.begin(), ids.end(), [this](int a, int b) { return m_values[size_t(a)] < m_values[size_t(b)]; });
    return ids;
}

CrossTable CrossTableBuilder::finish(const QString &rowHeading, const std::function<QString(int)> &heading) const
{
    CrossTable table;
    table.rowHeading = rowHeading;
    const std::vector<int> columns = columnOrder();
    std::vector<int> columnPosition(columns.size());
    for (size_t i = 0; i < columns.size(); ++i) {
        columnPosition[size_t(columns[i])] = int(i);
        table.columnHeadings.append(m_values.empty() ? m_textColumns.spelling(columns[i])
                                                     : heading(m_values[size_t(columns[i])]));
    }
    const std::vector<int> rows = m_rows.sortedIds();
    std::vector<int> rowPosition(rows.size());
    table.rows.resize(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        rowPosition[size_t(rows[i])] = int(i);
        table.rows[i].key = m_rows.spelling(rows[i]);
    }
    m_cells.forEach([&](int row, int column, qint64 count) {
        CrossTable::Row &target = table.rows[size_t(rowPosition[size_t(row)])];
        target.cells.emplace_back(columnPosition[size_t(column)], count);
        target.total += count;
    });
    for (CrossTable::Row &row : table.rows)
        std::sort(row.cells.begin(), row.cells.end());
    return table;
}

} // namespace quilvo
