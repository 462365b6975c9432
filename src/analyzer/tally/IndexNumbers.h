#pragma once
// Numbers the records by their group of a NOCASE text column, walking the
// column's index instead of hashing each record's text.
#include "analyzer/tally/UrlIndexCells.h"
#include <QString>
#include <QStringList>

namespace quilvo {

class RowidSet;
class TallySource;

// keys holds kNotKept for every rowid of the table. Sets the key of each
// kept record (every record, or those in kept) to its group's row among the
// groups with a kept record, in NOCASE order, and returns the groups'
// headings: each group's smallest kept text in byte order. column has an
// index of its own name. Throws StepError.
QStringList NumberAlongIndex(TallySource &source, const QString &column, const RowidSet *kept, RowidKeys &keys);

} // namespace quilvo
