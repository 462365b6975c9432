/*
 * Runs a query and passes its answer, piece by piece as it arrives, through a reader that calls
 * back for each row. StreamRows holds the shared control flow; the text and binary entry points
 * differ only in the FORMAT they append and the reader they build. The collecting and single-value
 * helpers are built on the text form, so they share its error handling.
 */
#include "analyzer/store/ClickHouseRows.h"
#include "common/ErrorReport.h"
#include <charconv>
#include <exception>

namespace quilvo {

namespace {

// Streams the answer to sql through the reader makeReader makes around a
// handler. Nothing may be thrown through the HTTP library's callback: an
// exception from onRow is kept and rethrown after it.
template <typename Handler, typename MakeReader>
void StreamRows(ClickHouseClient &client, const std::string &sql, const Handler &onRow, MakeReader makeReader)
{
    std::exception_ptr failure;
    bool stopped = false;
    // The handler takes its fields as auto because the two readers pass different field types. Its
    // result goes back through feed to the client, which is how a false from onRow ends the query.
    auto reader = makeReader([&](const auto &fields) {
        try {
            stopped = !onRow(fields);
        } catch (...) {
            failure = std::current_exception();
            stopped = true;
        }
        return !stopped;
    });
    client.queryStreamed(sql, [&reader](std::string_view piece) { return reader.feed(piece); });
    // A kept failure comes first, since it also sets stopped and would otherwise pass for a wanted
    // stop. After a stop the reader may stand inside a row, so only an answer read to its end is
    // tested for a cut-off row.
    if (failure)
        std::rethrow_exception(failure);
    if (!stopped && !reader.atRowEnd())
        throw StepError(QStringLiteral("the answer of the ClickHouse server ended inside a row"));
}

} // namespace

void ForEachClickHouseRow(ClickHouseClient &client, const std::string &sql, const TabSeparatedReader::RowHandler &onRow)
{
    StreamRows(client, sql + " FORMAT TabSeparated", onRow,
               [](TabSeparatedReader::RowHandler handler) { return TabSeparatedReader(std::move(handler)); });
}

void ForEachClickHouseBinaryRow(ClickHouseClient &client, const std::string &sql, std::vector<BinaryColumn> columns,
                                const RowBinaryReader::RowHandler &onRow)
{
    StreamRows(client, sql + " FORMAT RowBinary", onRow, [&columns](RowBinaryReader::RowHandler handler) {
        // The columns are moved out, which is sound because StreamRows calls the maker once.
        return RowBinaryReader(std::move(columns), std::move(handler));
    });
}

std::vector<std::vector<std::string>> ClickHouseRows(ClickHouseClient &client, const std::string &sql)
{
    std::vector<std::vector<std::string>> rows;
    ForEachClickHouseRow(client, sql, [&rows](TabSeparatedFields fields) {
        // The fields are copied into strings of their own, so the rows outlive the reader's
        // buffers.
        rows.emplace_back(fields.begin(), fields.end());
        return true;
    });
    return rows;
}

qint64 ClickHouseScalar(ClickHouseClient &client, const std::string &sql)
{
    const auto rows = ClickHouseRows(client, sql);
    // No row, several rows or several columns are refused rather than read as 0.
    if (rows.size() != 1 || rows[0].size() != 1)
        throw StepError(QStringLiteral("unexpected answer of the ClickHouse server to a count"));
    return ClickHouseNumber(rows[0][0]);
}

qint64 ClickHouseNumber(const std::string &field)
{
    qint64 value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The whole field must be used up: "12a" stops at the a and is refused, as are "+5" and a
    // value past 64 bits, while "-5" passes. The message quotes at most 40 bytes.
    if (field.empty() || error != std::errc() || end != field.data() + field.size())
        throw StepError(QStringLiteral("unexpected number '%1' in the answer of the ClickHouse server")
                            .arg(QString::fromStdString(field.substr(0, 40))));
    return value;
}

} // namespace quilvo
