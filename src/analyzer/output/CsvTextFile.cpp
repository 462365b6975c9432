#include "analyzer/output/CsvTextFile.h"
#include "analyzer/logdb/CsvField.h"
#include "common/Cp932.h"
#include "common/ErrorReport.h"
#include "common/ReadOnlyTarget.h"
#include <cerrno>
#include <cstring>

namespace quilvo {

namespace {

constexpr size_t kFlushSize = 1 << 20; // bytes gathered before each write
constexpr qsizetype kConvertedTexts = 4096;

} // namespace

CsvTextFile::CsvTextFile(const QString &path) : m_path(path), m_file(path)
{
    RefuseReadOnlyTarget(path);
    // Unbuffered: each gathered megabyte goes straight to the file, so a
    // failing write is seen (with its system error) where it happens.
    errno = 0;
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw StepError(m_path + QStringLiteral(": ") + m_file.errorString(), FileErrorNumber(m_file));
    m_buffer.reserve(kFlushSize + 4096);
}

void CsvTextFile::writeLine(const QStringList &fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            m_buffer.push_back(',');
        appendField(fields[i]);
    }
    m_buffer.append("\r\n");
    if (m_buffer.size() >= kFlushSize)
        flushBuffer();
}

void CsvTextFile::appendField(const QString &text)
{
    // Most fields are ASCII, whose code page 932 bytes are the characters
    // themselves: they skip the conversion and its allocation.
    m_ascii.clear();
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            const QByteArray bytes = cp932Bytes(text);
            AppendCsvField(m_buffer, {bytes.constData(), size_t(bytes.size())});
            return;
        }
        m_ascii.push_back(char(c.unicode()));
    }
    AppendCsvField(m_buffer, m_ascii);
}

QByteArray CsvTextFile::cp932Bytes(const QString &text)
{
    // The texts beyond ASCII are mostly the few status texts: converted once.
    if (const auto known = m_converted.constFind(text); known != m_converted.cend())
        return *known;
    if (m_converted.size() >= kConvertedTexts)
        m_converted.clear();
    return *m_converted.insert(text, toCp932(text));
}

void CsvTextFile::flushBuffer()
{
    if (m_buffer.empty())
        return;
    errno = 0;
    const qint64 written = m_file.write(m_buffer.data(), qint64(m_buffer.size()));
    if (written != qint64(m_buffer.size()))
        throwWriteError(errno);
    m_buffer.clear();
}

void CsvTextFile::commit()
{
    flushBuffer();
    errno = 0;
    if (!m_file.commit())
        throwWriteError(errno);
}

void CsvTextFile::throwWriteError(int systemError)
{
    // A write cut short by a full disk leaves the file without an error of
    // its own ("Unknown error"): the system's error names the cause.
    const QString reason =
        systemError != 0 ? QString::fromLocal8Bit(std::strerror(systemError)) : m_file.errorString();
    const QString description = m_path + QStringLiteral(": ") + reason;
    m_file.cancelWriting();
    throw StepError(description, FileErrorNumberOfSystemError(systemError, m_path));
}

} // namespace quilvo
