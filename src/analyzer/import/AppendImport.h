#pragma once
// An import that adds to a store only what its ledger has not taken yet: each
// log planned (AppendPlan) against the ledger as this run leaves it, read from
// where it was left, and its new entry recorded with the rows. A cancel, a
// failure or an ignored store error gives the whole run up, so the rows and
// the ledger always agree.
#include "analyzer/import/AppendPlan.h"
#include "analyzer/import/ImportDriver.h"
#include "analyzer/import/LogSpan.h"
#include <vector>

namespace quilvo {

class AppendTarget;

// One log of the run, as its messages tell it.
struct AppendedLog {
    QString path;
    AppendPlan plan;
    qint64 newLines = 0; // lines taken by this run
};

struct AppendResult {
    ImportResult import;
    std::vector<AppendedLog> logs; // in list order, each planned log once
};

class AppendImport final : public LogSpanSource {
public:
    // target outlives the import.
    AppendImport(AppendTarget &target, ImportOptions options, ImportHandler &handler);

    AppendResult run(const QStringList &files);

    std::optional<LogSpan> spanOf(const QString &path) override;
    void taken(const QString &path, const LogSpanEnd &end) override;

private:
    AppendedLog &current(const QString &path);

    AppendTarget &m_target;
    ImportOptions m_options;
    ImportHandler &m_handler;
    std::optional<Ledger> m_ledger; // read at the first log, then kept as the run changes it
    std::vector<AppendedLog> m_logs;
};

} // namespace quilvo
