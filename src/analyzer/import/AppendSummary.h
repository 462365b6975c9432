#pragma once
// The completion message of the analyzer's ﾛｸﾞの追加読込: how many lines were
// new, which logs were skipped as already read and which were read anew.
#include "analyzer/import/AppendImport.h"
#include <QString>

namespace quilvo {

inline const QString kAppendTitle = QStringLiteral("ﾛｸﾞの追加読込");

QString AppendSummaryText(const AppendResult &result);

} // namespace quilvo
