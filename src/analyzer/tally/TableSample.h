#pragma once
// Judgements about the table WWW from a few rows spread over it, for the
// tallies that choose how to read it.
#include "analyzer/logdb/SqlCondition.h"
#include <QString>
#include <QStringList>
#include <vector>

namespace quilvo {

class TallySource;

// Whether filter keeps a quarter of the records or more, judged from runs of
// rows spread over the table. Throws StepError.
bool KeepsManyRecords(TallySource &source, const SqlCondition &filter);

// Up to parts - 1 texts that split column's index (a NOCASE text column) into
// parts of about equal size, ascending and distinct under NOCASE, from rows
// spread over the table; none for an empty table. Throws StepError.
QStringList SampledSplitTexts(TallySource &source, const QString &column, int parts);

// The ranges of column that splits (ascending) divide it into: below the
// first split, between each two, from the last one up; a NULL lies in none.
std::vector<SqlCondition> TextRanges(const QString &column, const QStringList &splits);

} // namespace quilvo
