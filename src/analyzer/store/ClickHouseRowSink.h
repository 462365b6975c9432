#pragma once
// Rows for a server, written as RowBinary in the column order of
// LogColumnNames() and handed to an insert stream in pieces of about 1 MiB.
// A row is checked before it is written: its texts must be UTF-8 (the
// import makes them so; the regular expressions the server matches them
// with read nothing else the way JetLike does) and its access time one a
// DateTime holds. A piece handed over counts as committed: whether the
// stream took it shows when the import target finishes.
#include "analyzer/logdb/RowSink.h"
#include <string>

namespace quilvo {

class ClickHouseInsertStream;

class ClickHouseRowSink final : public RowSink {
public:
    static constexpr size_t kPieceBytes = size_t(1) << 20;

    explicit ClickHouseRowSink(ClickHouseInsertStream &stream) : m_stream(stream) {}

    void append(const LogRow &row) override;
    void commit() override;
    void dropPending() override;
    qint64 rowsCommitted() const override { return m_committed; }
    qint64 rowsPending() const override { return m_pendingRows; }

private:
    void handOver();

    ClickHouseInsertStream &m_stream;
    std::string m_piece;
    qint64 m_pendingRows = 0;
    qint64 m_committed = 0;
};

} // namespace quilvo
