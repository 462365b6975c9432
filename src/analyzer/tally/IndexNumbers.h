#pragma once
// Numbers the records by their group of a NOCASE text column, walking the
// column's index instead of hashing each record's text.
#include "analyzer/logdb/SqlCondition.h"
#include "analyzer/tally/UrlIndexCells.h"
#include <QString>
#include <QStringList>

namespace quilvo {

class TallySource;

// keys holds kNotKept for every rowid of the table. Sets the key of each
// record of filter (every record for an empty one) to its group's row among
// the groups with such a record, in NOCASE order, and returns the groups'
// headings: each group's smallest kept text in byte order. A filter that
// reads column only (tested once per text) or that the column's index
// covers is tested on the index entries; any other one first gathers its
// records' rowids. column has an index of its own name. Throws
// StepError.
QStringList NumberAlongIndex(TallySource &source, const QString &column, const SqlCondition &filter, RowidKeys &keys);

} // namespace quilvo
