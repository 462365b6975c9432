/*
 * Joins the counts of two builders and turns a builder into the finished table. Both steps treat
 * the columns as numbers once a number column exists, and as texts otherwise.
 */
#include "analyzer/tally/CrossTableBuilder.h"

namespace quilvo {

void CrossTableBuilder::merge(const CrossTableBuilder &other)
{
    // Every spelling of a group is offered, so the group keeps its smallest one.
    std::vector<int> rowIds(size_t(other.m_rows.size()));
    // Each builder numbers its keys by itself, so other's row 0 may be row 5 here; rowIds
    // translates between them.
    for (size_t i = 0; i < rowIds.size(); ++i)
        rowIds[i] = m_rows.id(other.m_rows.spellingBytes(int(i)));
    std::vector<int> columnIds;
    if (other.m_valueColumns.empty()) {
        columnIds.resize(size_t(other.m_textColumns.size()));
        for (size_t i = 0; i < columnIds.size(); ++i)
            columnIds[i] = m_textColumns.id(other.m_textColumns.spellingBytes(int(i)));
    } else {
        columnIds = m_valueColumns.adopt(other.m_valueColumns);
    }
    // Runs last because it needs both translations; a pair counted in both builders adds up in
    // m_cells.
    other.m_cells.forEach([&](int row, int column, qint64 count) {
        m_cells.add(rowIds[size_t(row)], columnIds[size_t(column)], count);
    });
}

CrossTable CrossTableBuilder::finish(const QString &rowHeading, const std::function<QString(int)> &heading) const
{
    // heading is used for number columns only, so text columns can leave it empty.
    return AssembleCrossTable(rowHeading, m_cells, m_rows.axis(),
                              m_valueColumns.empty() ? m_textColumns.axis() : m_valueColumns.axis(heading));
}

} // namespace quilvo
