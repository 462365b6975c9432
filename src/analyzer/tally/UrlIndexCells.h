#pragma once
// Cross-table cells counted along the URL index. Every kept record's other
// key (a time unit's value, a client's number) is first read into an array
// by rowid; then the URL index is walked in two ranges at once. A URL
// group's entries lie together there, so each group's cells come out whole
// and the groups in NOCASE order: no URL is hashed and no pair is sorted
// across the table.
#include "analyzer/tally/LargeArray.h"
#include <QStringList>
#include <QtGlobal>
#include <vector>

namespace quilvo {

class TallySource;

// A record's key by rowid; kNotKept for a record outside the filter.
using RowidKeys = LargeArray<qint32>;
constexpr qint32 kNotKept = -1;

// A cell's count fits: the table holds fewer than 2^27 rows to count along
// its URL index.
struct KeyCount {
    qint32 key;
    qint32 count;
};

// The URL groups with a kept record of one range of the index, in NOCASE order.
struct UrlGroupCells {
    QStringList spellings;         // each group's smallest kept spelling in byte order
    std::vector<size_t> cellStart; // group g: cells[cellStart[g] .. cellStart[g + 1])
    LargeArray<KeyCount> cells;    // a group's cells, one per key
};

// Whether a group's cells must come with their keys ascending.
enum class CellOrder { KeysAscending, AnyOrder };

// Counts the kept records (keys[rowid] != kNotKept) per URL group and key,
// in ranges of the index: each range's groups, the ranges in order.
// Keys are numbers of rows or columns: 0 up to the number of distinct keys.
// A NULL URL reads as empty text. Throws StepError.
std::vector<UrlGroupCells> CountAlongUrlIndex(TallySource &source, const RowidKeys &keys, CellOrder order);

} // namespace quilvo
