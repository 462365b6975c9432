#pragma once
// What a grid tally window shows, as texts: the column heads and each cell,
// in the grid's row order. The window's model and the command line's CSV
// both read the grid through this class, so they show the same thing.
#include "analyzer/tally/CrossTable.h"
#include "analyzer/tally/UrlTally.h"
#include <QString>
#include <QStringList>
#include <string>
#include <variant>
#include <vector>

namespace quilvo {

enum class SortDirection { Ascending, Descending };

class TallyGrid {
public:
    // URL tally: "対象URL", "ｱｸｾｽ数".
    explicit TallyGrid(std::vector<UrlCount> rows);
    // Cross table: the row key, "ｱｸｾｽ集計", then one column per pivot column.
    explicit TallyGrid(CrossTable table);

    int rowCount() const { return int(m_order.size()); }
    int columnCount() const;
    QString headerText(int column) const;
    // The cell's text: the key, or the count as a plain whole number; empty
    // for a cross-table cell without records.
    QString cellText(int row, int column) const;
    // Appends the row's cell texts to out as one CSV line (RFC 4180, UTF-8,
    // CR LF), without a QString per cell: a cross table has millions.
    void appendCsvLine(std::string &out, int row) const;

    // Reorders the rows by a column, stably, as a header click does: texts as
    // the database orders them (letter case ignored), counts by value with
    // empty cells before every count. Column heads never change.
    void sortRows(int column, SortDirection direction);

private:
    // The count at (source row, column); nullopt for a key column or an empty cell.
    std::optional<qint64> count(int sourceRow, int column) const;
    QString key(int sourceRow) const;

    std::variant<std::vector<UrlCount>, CrossTable> m_data;
    std::vector<int> m_order; // grid row -> source row
};

} // namespace quilvo
