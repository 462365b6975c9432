/*
 * Encodes log rows into one growing buffer and hands it to the insert stream when it reaches
 * kPieceBytes or on commit. Each append checks and writes a row field by field, and the buffer
 * holds whole rows between calls, because a row that fails is cut off again. Handing over moves
 * the pending count to the committed one, so dropPending can take back only what came after the
 * last hand-over, including those append made itself.
 */
#include "analyzer/store/ClickHouseRowSink.h"
#include "analyzer/store/ClickHouseInsertStream.h"
#include "analyzer/store/ClickHouseSql.h"
#include "common/ErrorReport.h"
#include <QByteArrayView>

namespace quilvo {

namespace {

// Seven bits a byte, lowest first, the top bit set while more follow: 300 becomes AC 02.
void AppendVarUInt(std::string &out, quint64 value)
{
    while (value >= 0x80) {
        out += char((value & 0x7F) | 0x80);
        value >>= 7;
    }
    out += char(value);
}

// The argument's type sets the width written, so it must match the column: quint32 gives the four
// bytes of a DateTime.
template <typename Number> void AppendLittleEndian(std::string &out, Number value)
{
    auto bits = static_cast<quint64>(value);
    for (size_t i = 0; i < sizeof(Number); ++i, bits >>= 8)
        out += char(bits & 0xFF);
}

// The checks NextChar of JetLike makes: no overlong form, no surrogate, nothing past U+10FFFF.
bool IsUtf8(std::string_view text)
{
    // Plain ASCII text is settled here without the costlier decoding below.
    size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80)
        ++i;
    if (i == text.size())
        return true;
    return QByteArrayView(text.data() + i, qsizetype(text.size() - i)).isValidUtf8() &&
           QString::fromUtf8(text.data() + i, qsizetype(text.size() - i)).toUtf8() ==
               QByteArrayView(text.data() + i, qsizetype(text.size() - i));
}

void AppendText(std::string &out, std::string_view text, const char *column)
{
    if (!IsUtf8(text))
        throw StepError(QStringLiteral("the %1 of a row is not UTF-8 text: a ClickHouse server keeps only UTF-8 texts")
                            .arg(QString::fromUtf8(column)));
    // The length counts bytes, not characters, and must come directly before the text.
    AppendVarUInt(out, text.size());
    out.append(text);
}

} // namespace

void ClickHouseRowSink::append(const LogRow &row)
{
    const qint64 seconds = DateTimeSeconds(row.accessTime);
    if (seconds < 0)
        throw StepError(QStringLiteral("the access time '%1' is not one a ClickHouse DateTime holds")
                            .arg(QString::fromUtf8(row.accessTime.data(), qsizetype(row.accessTime.size()))));
    // A text that fails its check may follow fields already written; cutting back to this mark
    // keeps the earlier rows intact.
    const size_t rowStart = m_piece.size();
    try {
        AppendText(m_piece, row.clientAddress, "client address");
        AppendText(m_piece, row.userName, "user name");
        AppendLittleEndian(m_piece, quint32(seconds));
        AppendLittleEndian(m_piece, row.bytes);
        AppendText(m_piece, row.status, "status");
        AppendText(m_piece, row.method, "method");
        AppendText(m_piece, row.url, "URL");
        AppendText(m_piece, row.parameters, "parameters");
    } catch (const StepError &) {
        m_piece.resize(rowStart);
        throw;
    }
    ++m_pendingRows;
    if (m_piece.size() >= kPieceBytes)
        handOver();
}

void ClickHouseRowSink::commit()
{
    if (m_pendingRows > 0)
        handOver();
}

void ClickHouseRowSink::dropPending()
{
    m_piece.clear();
    m_pendingRows = 0;
}

void ClickHouseRowSink::handOver()
{
    m_stream.send(std::move(m_piece));
    // A moved-from string has no specified content, so it is cleared before reuse. The reserve
    // leaves room for the row that crosses the limit, since the size is tested only after a whole
    // row.
    m_piece.clear();
    m_piece.reserve(kPieceBytes + 4096);
    m_committed += m_pendingRows;
    m_pendingRows = 0;
}

} // namespace quilvo
