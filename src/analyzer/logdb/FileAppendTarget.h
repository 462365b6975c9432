#pragma once
// An import that adds to an existing database file in place, in one SQLite
// transaction over the whole run: the rows of every log and the entries of
// the file's ledger are committed together, so a run that is killed or fails
// leaves the file as it was (its rollback journal undoes what it wrote) and
// one that completes leaves both. The transaction holds the file's write
// lock from create() on: a second run at the same time waits for it and then
// reads the ledger the first has left.
#include "analyzer/logdb/AppendTarget.h"
#include "analyzer/logdb/SqliteCalls.h"

namespace quilvo {

class FileAppendTarget final : public AppendTarget {
public:
    explicit FileAppendTarget(QString path) : m_path(std::move(path)) {}
    ~FileAppendTarget() override;

    QString location() const override { return m_path; }
    // Opens the file (it must be a log database) and begins the transaction.
    void create() override;
    std::unique_ptr<RowSink> open() override;
    std::optional<LogPeriod> finish() override;
    void abandon() noexcept override;
    Ledger ledger() override;
    void record(const LedgerEntry &entry) override;

private:
    sqlite3 *db() const;

    QString m_path;
    SqliteHandle m_db;
};

} // namespace quilvo
