#pragma once
// Puts counted cells into a CrossTable: each side of the table maps the key
// numbers the cells were counted by onto its rows or columns.
#include "analyzer/tally/CellCounter.h"
#include "analyzer/tally/CrossTable.h"
#include <QStringList>
#include <vector>

namespace quilvo {

// One side of a cross table: each key number's position among the rows or
// columns, and the headings by position.
struct CrossAxis {
    std::vector<int> position;
    QStringList headings;
};

// The table of cells (row key, column key, count).
CrossTable AssembleCrossTable(const QString &rowHeading, const CellCounter &cells, const CrossAxis &rows,
                              const CrossAxis &columns);

} // namespace quilvo
