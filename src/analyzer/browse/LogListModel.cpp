/*
 * Feeds a list window's grid from a paged row source and turns failed reads into error reports. A
 * local list is read at once, inside the call that asks for a cell. For a remote list a missing
 * row gives an empty cell and is noted as wanted; a zero timer then reads the noted range and
 * dataChanged makes the grid ask again. Setting or clearing the list while such a read runs moves
 * the old rows aside until the read returns.
 */
#include "analyzer/browse/LogListModel.h"
#include "analyzer/browse/ListWindowText.h"
#include "common/ErrorReport.h"
#include "common/General.h"
#include <QScopeGuard>
#include <QTimer>
#include <limits>
#include <utility>

namespace quilvo {

namespace {
// More rows than a grid shows at once.
constexpr qint64 kScreenRows = 200;
} // namespace

LogListModel::LogListModel(QObject *parent) : QAbstractTableModel(parent) {}

LogListModel::~LogListModel() = default;

// The old pager is dropped before the new one is built, so when RowPager throws, the model is left
// with no rows and no columns.
void LogListModel::setQuery(QSqlDatabase db, const ListQuery &query, qint64 rowCount)
{
    beginResetModel();
    retire();
    m_pager.reset();
    m_readFailed = false;
    m_query = query;
    try {
        m_pager = std::make_unique<RowPager>(db, query, rowCount);
    } catch (const StepError &) {
        // Every beginResetModel needs its endResetModel, on the failing path too, or attached
        // views stay in the middle of a reset.
        endResetModel();
        throw;
    }
    endResetModel();
}

void LogListModel::setRows(std::unique_ptr<ListRows> rows, const ListQuery &query)
{
    beginResetModel();
    retire();
    m_pager = std::move(rows);
    m_readFailed = false;
    m_query = query;
    // A first above its last means an empty range. Both ranges hold row numbers of the old list,
    // which say nothing about the new one.
    m_wantedFirst = 1, m_wantedLast = 0;
    m_givenUpFirst = 1, m_givenUpLast = 0;
    endResetModel();
}

void LogListModel::clear()
{
    beginResetModel();
    retire();
    m_pager.reset();
    m_readFailed = false;
    m_query = {};
    m_wantedFirst = 1, m_wantedLast = 0;
    endResetModel();
}

// An invalid value can mean no list, a column out of range, a failed read or a remote row still to
// come; a caller cannot tell these apart.
QVariant LogListModel::value(qint64 row, int column) const
{
    if (!m_pager || column < 0)
        return {};
    try {
        if (m_pager->readsRemotely()) {
            const std::optional<QVariantList> values = m_pager->rowAtHand(row);
            if (!values) {
                want(row);
                return {};
            }
            return column < values->size() ? values->at(column) : QVariant();
        }
        const QVariantList &values = m_pager->row(row);
        return column < values.size() ? values.at(column) : QVariant();
    } catch (const StepError &error) {
        // A read that fails while painting shows an empty cell; the error is
        // reported once, after the paint, not for every cell.
        if (!std::exchange(m_readFailed, true)) {
            auto *self = const_cast<LogListModel *>(this);
            // Queued, because this may run inside a paint. The text is built now, while the caught
            // error still exists.
            QMetaObject::invokeMethod(
                self, [self, text = ErrorReportText(error.description(), error.number())] { self->reportReadError(text); },
                Qt::QueuedConnection);
        }
        return {};
    }
}

void LogListModel::retire()
{
    // The rows a read still uses on its thread outlive it.
    if (m_reading && m_pager) {
        // The read is told to stop but may still be inside these rows, so they are kept in
        // m_retired and freed when readWanted ends.
        m_pager->cancel();
        m_retired = std::move(m_pager);
    }
}

// With rows 500 to 520 wanted, row 700 widens the range to 500 to 700, as it lies within 200 of
// the end; row 721 starts a new range of its own.
void LogListModel::want(qint64 row) const
{
    if (row >= m_givenUpFirst && row <= m_givenUpLast)
        return;
    // Rows of one screen gather; a row far from them is a jump, which the newest wins.
    if (m_wantedFirst > m_wantedLast || row < m_wantedFirst - kScreenRows || row > m_wantedLast + kScreenRows) {
        m_wantedFirst = m_wantedLast = row;
    } else {
        m_wantedFirst = std::min(m_wantedFirst, row);
        m_wantedLast = std::max(m_wantedLast, row);
    }
    // One timer serves a whole batch of wanted rows, however many cells ask before the event loop
    // runs again.
    if (!std::exchange(m_readQueued, true))
        QTimer::singleShot(0, const_cast<LogListModel *>(this), &LogListModel::readWanted);
}

void LogListModel::readWanted()
{
    m_readQueued = false;
    // A read runs already (its wait lets paints ask for more): they are read after it.
    if (m_reading)
        return;
    const qint64 first = m_wantedFirst, last = m_wantedLast;
    // Emptied before the read, so that rows wanted while it runs gather into a fresh range.
    m_wantedFirst = 1, m_wantedLast = 0;
    if (!m_pager || !m_remoteRead || first > last)
        return;
    // A plain pointer, since m_pager may be moved away or replaced during the read; comparing the
    // two afterwards shows whether this list is still the current one.
    ListRows *rows = m_pager.get();
    bool completed = false;
    m_reading = true;
    const auto finished = qScopeGuard([this] {
        m_reading = false;
        m_retired.reset();
    });
    try {
        // A screen's rows lie on a page or two: read where they begin and end.
        completed = m_remoteRead(
            [rows, first, last] {
                rows->row(first);
                rows->row(last);
            },
                                 [rows] { rows->cancel(); });
    } catch (const StepError &error) {
        // An error from a replaced list, such as one caused by its cancelling, no longer concerns
        // the user.
        if (m_pager.get() != rows)
            return;
        // Set before the report, so that a repaint does not ask for the failing rows again; Retry
        // lifts it.
        m_givenUpFirst = first, m_givenUpLast = last;
        reportReadError(ErrorReportText(error.description(), error.number()));
        return;
    }
    if (m_pager.get() != rows)
        return; // the list was replaced meanwhile
    if (completed)
        m_givenUpFirst = 1, m_givenUpLast = 0;
    else
        m_givenUpFirst = first, m_givenUpLast = last; // 中止: the window keeps what it shows
    emit dataChanged(index(int(first), 0), index(int(last), columnCount() - 1));
    // A timer that fired during the read returned without reading, so rows noted meanwhile need a
    // new one.
    if (m_wantedFirst <= m_wantedLast && !std::exchange(m_readQueued, true))
        QTimer::singleShot(0, this, &LogListModel::readWanted);
}

void LogListModel::reportReadError(const QString &reportText)
{
    // The list may have been cleared between the failed read and this queued call; then there is
    // nothing to report or retry.
    if (!m_pager || ReportError(reportText) != ErrorAction::Retry)
        return;
    m_readFailed = false;
    m_givenUpFirst = 1, m_givenUpLast = 0;
    // Nothing is read here: the repaint asks for the visible cells again, and that starts the
    // reads.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// Counts for a local list; a remote list, or none, gives 0.
qint64 LogListModel::pagesRead() const
{
    const auto *file = dynamic_cast<const RowPager *>(m_pager.get());
    return file ? file->pagesRead() : 0;
}

int LogListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_pager)
        return 0;
    // A view counts rows in int.
    return int(std::min<qint64>(m_pager->rowCount(), std::numeric_limits<int>::max()));
}

int LogListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_pager ? 0 : int(m_pager->columnNames().size());
}

QVariant LogListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // The byte count reads right-aligned, as the tallies' counts do.
    if (role == Qt::TextAlignmentRole)
        return m_pager && m_pager->columnNames().value(index.column()) == QStringLiteral("送信ﾊﾞｲﾄ")
                   ? QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant();
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    return GridValueText(value(index.row(), index.column()));
}

QVariant LogListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !m_pager)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_pager->columnNames().size() ? m_pager->columnNames().at(section)
                                                                       : QVariant();
    // Row headers count from 1, so section 0 reads 1.
    return section + 1;
}

} // namespace quilvo
