#pragma once
// Counts records into a CrossTable as they arrive, in any order: rows keyed
// by a text column of WWW (grouped as its NOCASE collation groups), columns
// keyed by a text column too, or by a number (a time unit's value).
#include "analyzer/tally/CellCounter.h"
#include "analyzer/tally/CrossTable.h"
#include "analyzer/tally/TextKeyIndex.h"
#include "analyzer/tally/ValueColumns.h"
#include <functional>
#include <string_view>

namespace quilvo {

class CrossTableBuilder {
public:
    void add(std::string_view rowKey, std::string_view columnKey)
    {
        m_cells.add(m_rows.id(rowKey), m_textColumns.id(columnKey));
    }
    void add(std::string_view rowKey, int columnValue) { m_cells.add(m_rows.id(rowKey), m_valueColumns.column(columnValue)); }
    // Adds the counts of other, as if its records had been added here.
    void merge(const CrossTableBuilder &other);

    // The table, rows ordered by key; text columns ordered as NOCASE orders
    // them, number columns by value and headed by heading(value).
    CrossTable finish(const QString &rowHeading, const std::function<QString(int)> &heading = {}) const;

private:
    TextKeyIndex m_rows;
    TextKeyIndex m_textColumns;
    ValueColumns m_valueColumns;
    CellCounter m_cells;
};

} // namespace quilvo
