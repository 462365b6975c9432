#pragma once
// The rows of a grid tally window for its CSV file: the display texts and
// header captions of a table model's visible columns, as the grid shows them.
// The model must outlive the source and not change while it is read.
#include "analyzer/output/CsvRowSource.h"
#include <QList>

class QAbstractItemModel;

namespace quilvo {

class ModelCsvSource : public CsvRowSource {
public:
    // columns: the visible columns, in order.
    ModelCsvSource(const QAbstractItemModel &model, QList<int> columns);

    void rewind() override { m_next = 0; }
    QStringList headings() const override;
    qint64 rowCount() const override;
    bool next(QStringList &texts) override;

private:
    const QAbstractItemModel &m_model;
    QList<int> m_columns;
    int m_next = 0;
};

} // namespace quilvo
