#pragma once
// The rows of a list window for its grid: read-only, every column of the
// query headed by its field name, values formatted as GridValueText. The rows
// are paged (RowPager), so the row count is the list's full COUNT from the
// start and no scroll position reads more than a few pages.
#include "analyzer/browse/ListQuery.h"
#include "analyzer/browse/RowPager.h"
#include <QAbstractTableModel>
#include <QSqlDatabase>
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
    // Shows nothing and lets go of the database.
    void clear();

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

    ListQuery m_query;
    std::unique_ptr<RowPager> m_pager;
    // A failed read has been reported (or is about to be) since the last setQuery.
    mutable bool m_readFailed = false;
};

} // namespace quilvo
