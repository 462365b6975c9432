/*
 * Turns a URL tally or a cross table into heads, cell texts and CSV lines. The data keeps its
 * order after construction; sorting changes only a permutation from grid row to source row. The
 * public cell and CSV methods translate their row through it once, while the private key and count
 * take source rows. In both forms column 0 is the key and column 1 a count, and a cross table's
 * pivot columns start at 2.
 */
#include "analyzer/tally/TallyGrid.h"
#include "analyzer/logdb/CsvField.h"
#include <algorithm>
#include <charconv>
#include <numeric>

namespace quilvo {

namespace {

std::vector<int> Identity(size_t count)
{
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    return order;
}

// NOCASE: only the ASCII letters fold.
QByteArray Folded(const QString &text)
{
    // Bytes of non-ASCII characters in UTF-8 are 0x80 or above, so the letter test below cannot
    // hit a part of one.
    QByteArray bytes = text.toUtf8();
    for (char &c : bytes) {
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
    }
    return bytes;
}

} // namespace

// The rows are moved in the body, not in the initializer list: m_data is declared before m_order,
// so it would take the rows first and leave none to size the order by.
TallyGrid::TallyGrid(std::vector<UrlCount> rows) : m_order(Identity(rows.size()))
{
    m_data = std::move(rows);
}

TallyGrid::TallyGrid(CrossTable table) : m_order(Identity(table.rows.size()))
{
    m_data = std::move(table);
}

int TallyGrid::columnCount() const
{
    if (const auto *table = std::get_if<CrossTable>(&m_data))
        return 2 + int(table->columnHeadings.size());
    return 2;
}

QString TallyGrid::headerText(int column) const
{
    if (const auto *table = std::get_if<CrossTable>(&m_data)) {
        if (column == 0)
            return table->rowHeading;
        return column == 1 ? CrossTotalHeading() : table->columnHeadings[column - 2];
    }
    return column == 0 ? QStringLiteral("対象URL") : QStringLiteral("ｱｸｾｽ数");
}

QString TallyGrid::key(int sourceRow) const
{
    if (const auto *table = std::get_if<CrossTable>(&m_data))
        return table->rows[size_t(sourceRow)].key;
    return std::get<std::vector<UrlCount>>(m_data)[size_t(sourceRow)].url;
}

std::optional<qint64> TallyGrid::count(int sourceRow, int column) const
{
    if (column == 0)
        return std::nullopt;
    if (const auto *table = std::get_if<CrossTable>(&m_data)) {
        if (column == 1)
            return table->rows[size_t(sourceRow)].total;
        return table->cell(sourceRow, column - 2);
    }
    return std::get<std::vector<UrlCount>>(m_data)[size_t(sourceRow)].count;
}

QString TallyGrid::cellText(int row, int column) const
{
    const int source = m_order[size_t(row)];
    if (column == 0)
        return key(source);
    const std::optional<qint64> value = count(source, column);
    return value ? QString::number(*value) : QString();
}

void TallyGrid::appendCsvLine(std::string &out, int row) const
{
    const int source = m_order[size_t(row)];
    const QByteArray utf8 = key(source).toUtf8();
    AppendCsvField(out, std::string_view(utf8.constData(), size_t(utf8.size())));
    const auto appendCount = [&out](qint64 value) {
        // A qint64 needs at most 20 characters with its sign, so the conversion cannot run out of
        // room.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        out.push_back(',');
        out.append(digits, end);
    };
    if (const auto *table = std::get_if<CrossTable>(&m_data)) {
        appendCount(table->rows[size_t(source)].total);
        const std::span<const CrossTable::Cell> cells = table->cellsOf(source);
        // Walks the cells alongside the columns in one pass, which relies on the cells being in
        // ascending column order. With four pivot columns and cells at 1 and 3, the line gets an
        // empty field, a count, an empty field and a count.
        auto next = cells.begin();
        for (int column = 0; column < int(table->columnHeadings.size()); ++column) {
            if (next != cells.end() && next->first == column)
                appendCount((next++)->second);
            else
                out.push_back(',');
        }
    } else {
        appendCount(std::get<std::vector<UrlCount>>(m_data)[size_t(source)].count);
    }
    out.append("\r\n");
}

void TallyGrid::sortRows(int column, SortDirection direction)
{
    const bool descending = direction == SortDirection::Descending;
    if (column == 0) {
        // Folded once per source row rather than in each comparison. The entries of m_order are
        // source rows, so they index keys directly.
        std::vector<QByteArray> keys(m_order.size());
        for (size_t i = 0; i < keys.size(); ++i)
            keys[i] = Folded(key(int(i)));
        std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
            // Descending swaps the operands instead of negating the result: equal rows still
            // compare as equal and keep their present order, so an earlier sort by another column
            // decides ties.
            return descending ? keys[size_t(b)] < keys[size_t(a)] : keys[size_t(a)] < keys[size_t(b)];
        });
        return;
    }
    // Empty cells sort as the smallest value.
    std::vector<qint64> values(m_order.size());
    // An empty cell becomes -1, below a count of zero or more.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = count(int(i), column).value_or(-1);
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        return descending ? values[size_t(b)] < values[size_t(a)] : values[size_t(a)] < values[size_t(b)];
    });
}

} // namespace quilvo
