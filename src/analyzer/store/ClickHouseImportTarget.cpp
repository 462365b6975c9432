#include "analyzer/store/ClickHouseImportTarget.h"
#include "analyzer/store/ClickHouseInsertStream.h"
#include "analyzer/store/ClickHouseRowSink.h"
#include "analyzer/store/ClickHouseRows.h"
#include "common/ErrorReport.h"
#include <QUuid>

namespace quilvo {

ClickHouseImportTarget::ClickHouseImportTarget(const ClickHouseEndpoint &endpoint, std::function<bool()> cancelCheck)
    : ClickHouseImportTarget(endpoint, std::move(cancelCheck), {})
{
}

ClickHouseImportTarget::ClickHouseImportTarget(const ClickHouseEndpoint &endpoint, std::function<bool()> cancelCheck,
                                               MoveIn moveIn)
    : m_endpoint(endpoint), m_cancelCheck(std::move(cancelCheck)), m_client(endpoint), m_table(endpoint),
      m_moveIn(std::move(moveIn))
{
    m_client.setCancelCheck(m_cancelCheck);
}

ClickHouseImportTarget::~ClickHouseImportTarget()
{
    if (m_stream || !m_stage.isEmpty())
        abandon();
}

void ClickHouseImportTarget::create()
{
    m_table.create(m_client);
    // A stage a day old with nothing running on it belongs to an import that was killed.
    m_table.dropAbandonedStages(m_client, std::chrono::hours(24));
    // One stage per import: two imports at once never share one.
    m_stage = QLatin1String(ClickHouseTable::kStagePrefix) + QUuid::createUuid().toString(QUuid::Id128);
    m_table.createLike(m_client, m_stage);
}

std::unique_ptr<RowSink> ClickHouseImportTarget::open()
{
    if (m_stage.isEmpty() || m_stream)
        throw StepError(QStringLiteral("the import into %1 is not ready for rows").arg(location()));
    m_stream = std::make_unique<ClickHouseInsertStream>(
        m_endpoint, "INSERT INTO " + m_table.qualified(m_stage) + " (" + ClickHouseTable::ColumnList() +
                        ") FORMAT RowBinary",
        m_cancelCheck);
    return std::make_unique<ClickHouseRowSink>(*m_stream);
}

std::optional<LogPeriod> ClickHouseImportTarget::finish()
{
    if (m_stream) {
        m_stream->finish();
        m_stream.reset();
    }
    // Every row is staged: from here the import completes, an interrupt no longer takes it back halfway.
    m_client.setCancelCheck({});
    if (m_moveIn)
        m_moveIn(m_client, m_stage);
    else
        m_table.moveRowsOf(m_client, m_stage);
    m_table.drop(m_client, m_stage);
    m_stage.clear();
    return ReadClickHousePeriod(m_client, "SELECT toString(min(`接続日時`)), toString(max(`接続日時`)), count() FROM " +
                                              m_table.readName());
}

void ClickHouseImportTarget::abandon() noexcept
{
    if (m_stream) {
        m_stream->cancel();
        m_stream.reset();
    }
    if (m_stage.isEmpty())
        return;
    // A cancelled import still drops its stage.
    m_client.setCancelCheck({});
    m_client.resetCancel();
    try {
        m_table.drop(m_client, m_stage);
    } catch (const StepError &) {
        // The server is gone: the stage stays behind, outside WWW, named as a stage.
    }
    m_stage.clear();
}

std::optional<LogPeriod> ReadClickHousePeriod(ClickHouseClient &client, const std::string &sql)
{
    const auto rows = ClickHouseRows(client, sql);
    if (rows.size() != 1 || rows[0].size() != 3)
        throw StepError(QStringLiteral("unexpected answer of the ClickHouse server to the period query"));
    if (ClickHouseNumber(rows[0][2]) == 0)
        return std::nullopt;
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    return LogPeriod{QDateTime::fromString(QString::fromStdString(rows[0][0]), format),
                     QDateTime::fromString(QString::fromStdString(rows[0][1]), format)};
}

} // namespace quilvo
