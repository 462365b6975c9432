/*
 * Runs the import driver with this object as its span source. The driver asks spanOf where to
 * start in a log and, once that log's rows are committed, calls taken to record how far it got.
 * Both work on the last element of m_logs, so the two calls must come in that order for one path.
 * The ledger in memory is updated with the store, so a copy of the same log later in the list is
 * planned against what this run has just taken.
 */
#include "analyzer/import/AppendImport.h"
#include "analyzer/import/LogContentProbe.h"
#include "analyzer/logdb/AppendTarget.h"
#include "common/ErrorReport.h"
#include <QDateTime>
#include <QFileInfo>
#include <QUuid>

namespace quilvo {

AppendImport::AppendImport(AppendTarget &target, ImportOptions options, ImportHandler &handler)
    : m_target(target), m_options(std::move(options)), m_handler(handler)
{
    // The driver then abandons the target on a cancel; rows kept from a half-read log would have
    // no ledger entry and be taken again.
    m_options.keepCancelledRows = false;
}

AppendResult AppendImport::run(const QStringList &files)
{
    m_ledger.reset();
    m_logs.clear();
    ImportDriver driver(m_options, m_target, m_handler);
    driver.setSpanSource(this);
    AppendResult result;
    result.import = driver.GetLogText(files);
    result.logs = std::move(m_logs);
    return result;
}

AppendedLog &AppendImport::current(const QString &path)
{
    if (m_logs.empty() || m_logs.back().path != path)
        throw StepError(QStringLiteral("%1 was not planned before it was read").arg(path));
    return m_logs.back();
}

std::optional<LogSpan> AppendImport::spanOf(const QString &path)
{
    if (!m_ledger)
        m_ledger = m_target.ledger();
    // A retried plan replaces the one that failed.
    if (!m_logs.empty() && m_logs.back().path == path && m_logs.back().newLines == 0)
        m_logs.pop_back();
    AppendedLog &log = m_logs.emplace_back();
    log.path = path;
    log.plan = PlanAppend(path, *m_ledger, m_options.lineEnding);
    if (!log.plan.read())
        return std::nullopt;
    return log.plan.span;
}

void AppendImport::taken(const QString &path, const LogSpanEnd &end)
{
    AppendedLog &log = current(path);
    // end.lines counts from the top of the log: 130 with a start line of 100 gives 30 new lines.
    log.newLines = end.lines - log.plan.span.startLine;
    if (end.lines == 0 || log.newLines == 0)
        return;
    const bool continued = log.plan.decision == LogDecision::Grown;
    const LogContentProbe probe(path, m_options.lineEnding);
    const std::optional<QString> lastLineHash = probe.lineHash(end.lastLineStart, end.lines - 1, end.endOffset);
    if (!lastLineHash)
        throw StepError(QStringLiteral("%1 changed while it was read").arg(path));
    // Cut to what was taken, so that bytes still to change after it cannot spoil the match next
    // time.
    const QByteArray head = probe.head().left(end.endOffset);
    LedgerEntry entry;
    // A grown log keeps its id, so the loop below replaces its entry; others get an entry of their
    // own beside the old one.
    entry.id = continued ? log.plan.known->id : QUuid::createUuid().toString(QUuid::WithoutBraces);
    entry.log = QFileInfo(path).absoluteFilePath();
    entry.size = QFileInfo(path).size();
    entry.headBytes = head.size();
    entry.headHash = LedgerHash(std::string_view(head.constData(), size_t(head.size())));
    entry.bytesTaken = end.endOffset;
    entry.linesTaken = end.lines;
    entry.lastLineStart = end.lastLineStart;
    entry.lastLineHash = *lastLineHash;
    entry.takenAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    m_target.record(entry);
    for (LedgerEntry &kept : *m_ledger) {
        if (kept.id == entry.id) {
            kept = entry;
            return;
        }
    }
    m_ledger->push_back(entry);
}

} // namespace quilvo
