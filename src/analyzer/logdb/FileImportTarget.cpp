#include "analyzer/logdb/FileImportTarget.h"
#include "analyzer/logdb/LogTableWriter.h"
#include "analyzer/logdb/SqliteCalls.h"
#include "common/ErrorReport.h"
#include <QFileInfo>

namespace quilvo {

void FileImportTarget::create()
{
    MakeLogMdb(m_path);
}

std::unique_ptr<RowSink> FileImportTarget::open()
{
    return std::make_unique<LogTableWriter>(m_path);
}

std::optional<LogPeriod> FileImportTarget::finish()
{
    return MakeLogIndex(m_path);
}

void FileImportTarget::abandon() noexcept
{
    // The loader keeps the time index as it goes; an aborted import leaves
    // the rows without indexes, as one aborted before the load does.
    try {
        if (QFileInfo::exists(m_path)) {
            SqliteHandle db = OpenSqlite(m_path, SqliteOpen::ReadWrite);
            DropLogIndexes(db.get(), m_path);
        }
    } catch (const StepError &) {
        // The file that refused a write may refuse this one too; it keeps the index.
    }
}

} // namespace quilvo
