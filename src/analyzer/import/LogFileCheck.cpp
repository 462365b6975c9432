#include "analyzer/import/LogFileCheck.h"
#include "analyzer/import/ImportHandler.h"
#include "analyzer/import/LineReader.h"
#include "analyzer/import/LogFileBytes.h"
#include "analyzer/import/W3cHeader.h"
#include "common/AsciiText.h"
#include "common/ErrorReport.h"
#include <array>
#include <optional>
#include <vector>

namespace quilvo {

namespace {

constexpr int kStandardFormatCommas = 13;

// The directives a W3C extended log begins with.
constexpr std::array<std::string_view, 7> kW3cDirectives = {
    "#Software:", "#Version:", "#Date:", "#Fields:", "#Remark:", "#Start-Date:", "#End-Date:"};

// Follows the bytes of the first lines until one that is not blank has shown
// what it is. Only spaces count as blank, as the import trims only spaces.
class FirstLineScan {
public:
    std::optional<LogFileKind> feed(const char *data, qint64 size)
    {
        for (qint64 i = 0; i < size; ++i) {
            const char c = data[i];
            if (c == '\r' || c == '\n') {
                if (m_nonBlank)
                    return kind();
                continue;
            }
            take(c);
            if (m_marks == kAllMarks)
                return LogFileKind::Ncsa;
        }
        return std::nullopt;
    }

    // The kind at the end of the file: the last line decides, blank or not.
    // W3cExtended stands for either W3C kind: only the directives after the
    // first line tell which.
    LogFileKind kind() const
    {
        if (m_marks == kAllMarks)
            return LogFileKind::Ncsa;
        if (startsW3c())
            return LogFileKind::W3cExtended;
        return m_commas > kStandardFormatCommas ? LogFileKind::IisStandard : LogFileKind::Other;
    }

private:
    static constexpr unsigned kAllMarks = 0xF;

    bool startsW3c() const
    {
        const std::string_view start(m_start.data(), m_startSize);
        for (std::string_view directive : kW3cDirectives) {
            if (start.substr(0, directive.size()) == directive)
                return true;
        }
        return false;
    }

    void take(char c)
    {
        if ((c != ' ' || m_nonBlank) && m_startSize < m_start.size())
            m_start[m_startSize++] = c;
        switch (c) {
        case ' ':
            return;
        case '[':
            m_marks |= 1;
            break;
        case ']':
            m_marks |= 2;
            break;
        case '-':
            m_marks |= 4;
            break;
        case '"':
            m_marks |= 8;
            break;
        case ',':
            ++m_commas;
            break;
        default:
            break;
        }
        m_nonBlank = true;
    }

    unsigned m_marks = 0;
    int m_commas = 0;
    std::array<char, 16> m_start{}; // the line's first bytes from its first one that is not a space
    std::size_t m_startSize = 0;
    bool m_nonBlank = false;
};

// The kind the first line that is not blank shows.
LogFileKind FirstLineKind(const QString &path)
{
    LogFileBytes file(path);
    std::vector<char> block(64 * 1024);
    FirstLineScan scan;
    bool empty = true;
    for (;;) {
        const qint64 got = file.read(block.data(), static_cast<qint64>(block.size()));
        if (got == 0)
            break;
        const qint64 skip = empty ? ByteOrderMarkSize(std::string_view(block.data(), size_t(got))) : 0;
        empty = false;
        if (const auto kind = scan.feed(block.data() + skip, got - skip))
            return *kind;
    }
    if (empty)
        throw StepError(QStringLiteral("input past end of file: %1 is empty").arg(path), kInputPastEndOfFile);
    return scan.kind();
}

// The kind of a file that begins with a W3C directive: readable when the
// directives before the first line of data (or the end) give a usable layout.
LogFileKind W3cKind(const QString &path)
{
    LineReader reader(path, LineEnding::CrLf);
    W3cHeader header;
    std::string_view line;
    for (;;) {
        const LineReader::Next next = reader.next(line);
        line = ascii::trim(line);
        if (next == LineReader::Next::Line && line.empty())
            continue;
        if (next != LineReader::Next::Line || !header.take(line))
            break;
    }
    return header.usable() ? LogFileKind::W3cExtended : LogFileKind::W3cMissingFields;
}

} // namespace

LogFileKind InspectLogFile(const QString &path)
{
    const LogFileKind kind = FirstLineKind(path);
    return kind == LogFileKind::W3cExtended ? W3cKind(path) : kind;
}

LogFileQuestion NotNcsaQuestion(const QString &path, LogFileKind kind)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString closing =
        crlf + QStringLiteral("処理を中断する場合は「はい」、継続する場合は「いいえ」を選択してください。");
    if (kind == LogFileKind::W3cMissingFields)
        return {QStringLiteral("読込不可"),
                path + crlf +
                    QStringLiteral("上記ﾌｧｲﾙはW3C拡張ﾛｸﾞ形式ですが、#Fieldsにtime、cs-uri-stemのいずれかがないか、"
                                   "dateも#Dateもないため読込めません。") +
                    closing};
    if (kind == LogFileKind::IisStandard)
        return {
            QStringLiteral("読込不可"),
            path + crlf +
                QStringLiteral("上記ﾌｧｲﾙはIISのｽﾀﾝﾀﾞｰﾄﾞ形式ﾛｸﾞﾌｧｲﾙです。ｽﾀﾝﾀﾞｰﾄﾞ型式用のQuilvo.exeをご使用下さい。") +
                closing};
    return {QStringLiteral("読込ｴﾗｰ"),
            path + crlf + QStringLiteral("上記ﾌｧｲﾙはIISのﾛｸﾞﾌｧｲﾙではありません。") + closing};
}

FileCheckResult ChkLogFile(const QString &path, ImportHandler &handler, LogFileKind *format)
{
    if (format)
        *format = LogFileKind::Ncsa;
    for (;;) {
        try {
            const LogFileKind kind = InspectLogFile(path);
            if (kind == LogFileKind::W3cExtended && format)
                *format = kind;
            const bool readable = kind == LogFileKind::Ncsa || kind == LogFileKind::W3cExtended;
            return readable ? FileCheckResult::Read : handler.notNcsa(path, kind);
        } catch (const StepError &error) {
            switch (handler.failed({ImportStep::CheckFile, path, 0, error.description(), error.number()})) {
            case ErrorAction::Retry:
                break;
            case ErrorAction::Ignore:
                return FileCheckResult::Read;
            case ErrorAction::Abort:
                return FileCheckResult::Abort;
            }
        }
    }
}

} // namespace quilvo
