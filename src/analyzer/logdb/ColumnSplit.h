#pragma once
// Splitting a NOCASE text column of WWW into ranges of about equal size, so
// that work over its index can be shared between connections.
#include "analyzer/logdb/SqlCondition.h"
#include <QString>
#include <QStringList>
#include <sqlite3.h>
#include <vector>

namespace quilvo {

// Up to parts - 1 texts that split column's index into parts of about equal
// size, ascending and distinct under NOCASE, sampled from rows spread over
// the table on db; none for an empty table. Throws StepError.
QStringList SampledSplitTexts(sqlite3 *db, const QString &column, int parts);

// The ranges of column that splits (ascending) divide it into: below the
// first split, between each two, from the last one up; a NULL lies in none.
std::vector<SqlCondition> TextRanges(const QString &column, const QStringList &splits);

} // namespace quilvo
