#pragma once
// A run of parsed lines handed from the reading thread to the storing thread.
// The texts are copied into one arena, so a batch allocates nothing once it
// has been used for a while.
#include "analyzer/logdb/RowSink.h"
#include <QtGlobal>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quilvo {

class RowBatch {
public:
    enum class Kind : quint8 {
        Row,            // a line to store
        Malformed,      // a line the parser rejected: texts are the line and the reason
        TooLong,        // a line longer than the reader keeps: no texts
        UnusableLayout, // a W3C line under a layout that gives no rows; the file's last entry: no texts
    };

    struct Entry {
        Kind kind;
        qint64 lineNumber; // 1-based line of the file, as the line-ending mode splits it
        qint64 position;   // bytes of the file read up to the end of this line
        qint64 bytes;      // Row: 送信ﾊﾞｲﾄ
        std::array<quint32, 7> offset;
        std::array<quint32, 7> size;
    };

    // A batch is handed over at this many entries or arena bytes, or after
    // this many lines read, so progress moves even over excluded lines.
    static constexpr std::size_t kEntries = 4096;
    static constexpr std::size_t kArenaBytes = 1024 * 1024;
    static constexpr qint64 kLines = 16384;

    void clear()
    {
        m_entries.clear();
        m_arena.clear();
        linesRead = 0;
        endPosition = 0;
    }
    bool full() const { return m_entries.size() >= kEntries || m_arena.size() >= kArenaBytes || linesRead >= kLines; }
    std::size_t size() const { return m_entries.size(); }
    const Entry &entry(std::size_t i) const { return m_entries[i]; }

    void addRow(const LogRow &row, qint64 lineNumber, qint64 position)
    {
        Entry &e = add(Kind::Row, lineNumber, position);
        e.bytes = row.bytes;
        const std::array<std::string_view, 7> texts{row.clientAddress, row.userName, row.accessTime, row.status,
                                                    row.method,        row.url,      row.parameters};
        for (std::size_t i = 0; i < texts.size(); ++i)
            store(e, i, texts[i]);
    }
    void addMalformed(std::string_view line, std::string_view reason, qint64 lineNumber, qint64 position)
    {
        Entry &e = add(Kind::Malformed, lineNumber, position);
        store(e, 0, line);
        store(e, 1, reason);
    }
    void addTooLong(qint64 lineNumber, qint64 position) { add(Kind::TooLong, lineNumber, position); }
    void addUnusableLayout(qint64 lineNumber, qint64 position) { add(Kind::UnusableLayout, lineNumber, position); }

    // The views stay valid until the batch is cleared.
    LogRow row(std::size_t i) const
    {
        const Entry &e = m_entries[i];
        LogRow row;
        row.clientAddress = text(e, 0);
        row.userName = text(e, 1);
        row.accessTime = text(e, 2);
        row.bytes = e.bytes;
        row.status = text(e, 3);
        row.method = text(e, 4);
        row.url = text(e, 5);
        row.parameters = text(e, 6);
        return row;
    }
    std::string_view malformedLine(std::size_t i) const { return text(m_entries[i], 0); }
    std::string_view malformedReason(std::size_t i) const { return text(m_entries[i], 1); }

    qint64 linesRead = 0;   // lines taken from the file for this batch, blank and excluded ones included
    qint64 endPosition = 0; // bytes of the file read when the batch was handed over

private:
    Entry &add(Kind kind, qint64 lineNumber, qint64 position)
    {
        Entry &e = m_entries.emplace_back();
        e.kind = kind;
        e.lineNumber = lineNumber;
        e.position = position;
        e.bytes = 0;
        e.offset.fill(0);
        e.size.fill(0);
        return e;
    }
    void store(Entry &e, std::size_t field, std::string_view text)
    {
        e.offset[field] = static_cast<quint32>(m_arena.size());
        e.size[field] = static_cast<quint32>(text.size());
        m_arena.append(text);
    }
    std::string_view text(const Entry &e, std::size_t field) const
    {
        return std::string_view(m_arena).substr(e.offset[field], e.size[field]);
    }

    std::vector<Entry> m_entries;
    std::string m_arena;
};

} // namespace quilvo
