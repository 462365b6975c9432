#pragma once
// The log store of a database file: the program's SQLite code behind the
// store interface (the tallies' fast paths, the measures of the views, the
// list window's order), on one read-only connection opened at the first read.
#include "analyzer/store/LogStore.h"
#include <QString>
#include <memory>
#include <optional>

namespace quilvo {

class LogDatabase;
class TallySource;

class FileStore final : public LogStore {
public:
    // Nothing is opened yet: an import makes the file at path.
    explicit FileStore(QString path);
    ~FileStore() override;
    FileStore(const FileStore &) = delete;
    FileStore &operator=(const FileStore &) = delete;

    // Opens the file read-only (the first read does it too). Throws StepError.
    void open();

    QString location() const override { return m_path; }
    qint64 countRecords(const SqlCondition &filter) override;
    std::optional<LogPeriod> readPeriod(const SqlCondition &filter) override;
    int countDates(const SqlCondition &filter) override;
    std::vector<UrlCount> urlTally(const SqlCondition &filter) override;
    CrossTable clientUrlTally(const SqlCondition &filter) override;
    CrossTable urlTimeTally(const SqlCondition &filter, TimeUnit unit) override;
    WeekdayHourCounts weekdayHourTally(const SqlCondition &filter) override;
    // Refuses a table WWW without the eight columns.
    void visitRows(const SqlCondition &filter, RowOrder order, const RowVisitor &visit) override;
    std::unique_ptr<ImportTarget> importTarget() override;
    std::unique_ptr<AppendTarget> appendTarget() override;
    Ledger ledger() override;
    // Interrupts the statements of the store's connections, those of a
    // tally's helper threads too.
    void setCancelCheck(CancelCheck check) override;

private:
    LogDatabase &database();
    TallySource &source();

    QString m_path;
    std::unique_ptr<LogDatabase> m_db;
    std::unique_ptr<TallySource> m_source; // the tallies' connection to what m_db opened
    // Set in place, so that the connections opened before ask the new one.
    std::shared_ptr<CancelCheck> m_cancelCheck = std::make_shared<CancelCheck>();
};

} // namespace quilvo
