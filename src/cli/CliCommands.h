#pragma once
#include <QStringList>

namespace quilvo::cli {

// Each returns the process exit status: 0 success, 1 failure, 2 bad usage
// or (import, merge --strict) a rejected input.
int runImport(const QStringList &args);
int runMerge(const QStringList &args);
int runDump(const QStringList &args);
int runTally(const QStringList &args);
int runExport(const QStringList &args);

} // namespace quilvo::cli
