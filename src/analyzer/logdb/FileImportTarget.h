#pragma once
// An import into a new database file: the file made anew with the empty table,
// loaded by LogTableWriter, indexed at the end; an aborted import leaves the
// rows without indexes.
#include "analyzer/logdb/ImportTarget.h"

namespace quilvo {

class FileImportTarget final : public ImportTarget {
public:
    explicit FileImportTarget(QString path) : m_path(std::move(path)) {}

    QString location() const override { return m_path; }
    void create() override;
    std::unique_ptr<RowSink> open() override;
    std::optional<LogPeriod> finish() override;
    void abandon() noexcept override;

private:
    QString m_path;
};

} // namespace quilvo
