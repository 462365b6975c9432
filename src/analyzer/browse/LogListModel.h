#pragma once
// The rows of a list window for its grid: read-only, every column of the
// query headed by its field name, values formatted as GridValueText. The rows
// are paged (RowPager, or a server's ListRows), so the row count is the list's
// full COUNT from the start and no scroll position reads more than a few
// pages. A list that reads remotely is never read while the grid paints: a
// row not at hand shows empty and is read afterwards through the window's
// RemoteRead, which keeps the window alive meanwhile.
#include "analyzer/browse/ListQuery.h"
#include "analyzer/browse/RowPager.h"
#include <QAbstractTableModel>
#include <QSqlDatabase>
#include <functional>
#include <memory>

namespace quilvo {

class LogListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LogListModel(QObject *parent = nullptr);
    ~LogListModel() override;

    // Shows query over db with rowCount rows (its COUNT). Throws StepError
    // and then shows nothing. db must outlive the model or the next clear().
    void setQuery(QSqlDatabase db, const ListQuery &query, qint64 rowCount);
    // Shows rows (a server's), whose order query tells. Reads nothing yet.
    void setRows(std::unique_ptr<ListRows> rows, const ListQuery &query);
    // Shows nothing and lets go of the database.
    void clear();

    // Runs read (which cancel ends from another thread) without freezing
    // the window; false when the user stopped it. Throws what read throws.
    using RemoteRead = std::function<bool(const std::function<void()> &read, const std::function<void()> &cancel)>;
    void setRemoteRead(RemoteRead remoteRead) { m_remoteRead = std::move(remoteRead); }
    // Reads now the rows the grid asked for and found not at hand (as the
    // event loop does after a paint).
    void readWanted();

    const ListQuery &query() const { return m_query; }
    // The raw value (unformatted), or an invalid value outside the list.
    QVariant value(qint64 row, int column) const;
    // Pages read from the database since the last setQuery.
    qint64 pagesRead() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // The error report for a failed read; Retry reads the rows again.
    void reportReadError(const QString &reportText);
    // The row is wanted from a remote list; it is read once the paint is over.
    void want(qint64 row) const;
    // Lets go of the rows, kept while a read still uses them.
    void retire();

    ListQuery m_query;
    std::unique_ptr<ListRows> m_pager;
    RemoteRead m_remoteRead;
    // The remote rows wanted since the last read (first > last: none), and
    // those the user gave up on (not asked for again until others are wanted).
    mutable qint64 m_wantedFirst = 1, m_wantedLast = 0;
    mutable bool m_readQueued = false;
    bool m_reading = false;
    std::unique_ptr<ListRows> m_retired;
    qint64 m_givenUpFirst = 1, m_givenUpLast = 0;
    // A failed read has been reported (or is about to be) since the last setQuery.
    mutable bool m_readFailed = false;
};

} // namespace quilvo
