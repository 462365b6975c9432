/*
 * Reads a table model row by row through the cursor m_next, asking the model afresh for captions,
 * row count and texts. A value that does not convert to a string becomes an empty field.
 */
#include "analyzer/output/ModelCsvSource.h"
#include <QAbstractItemModel>

namespace quilvo {

ModelCsvSource::ModelCsvSource(const QAbstractItemModel &model, QList<int> columns)
    : m_model(model), m_columns(std::move(columns))
{
}

QStringList ModelCsvSource::headings() const
{
    QStringList captions;
    for (const int column : m_columns)
        captions.append(m_model.headerData(column, Qt::Horizontal).toString());
    return captions;
}

qint64 ModelCsvSource::rowCount() const
{
    return m_model.rowCount();
}

bool ModelCsvSource::next(QStringList &texts)
{
    // With three rows, the calls deliver rows 0, 1 and 2, then return false until rewind() resets
    // the cursor.
    if (m_next >= m_model.rowCount())
        return false;
    texts.resize(m_columns.size());
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        texts[i] = m_model.data(m_model.index(m_next, m_columns[i])).toString();
    ++m_next;
    return true;
}

} // namespace quilvo
