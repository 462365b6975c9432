#include "analyzer/import/LogFileCheck.h"
#include "analyzer/import/ImportHandler.h"
#include "common/ErrorReport.h"
#include <QFile>
#include <optional>
#include <vector>

namespace quilvo {

namespace {

constexpr int kStandardFormatCommas = 13;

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
    LogFileKind kind() const
    {
        if (m_marks == kAllMarks)
            return LogFileKind::Ncsa;
        return m_commas > kStandardFormatCommas ? LogFileKind::IisStandard : LogFileKind::Other;
    }

private:
    static constexpr unsigned kAllMarks = 0xF;

    void take(char c)
    {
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
    bool m_nonBlank = false;
};

} // namespace

LogFileKind InspectLogFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw StepError(QStringLiteral("cannot open %1: %2").arg(path, file.errorString()), FileErrorNumber(file));
    std::vector<char> block(64 * 1024);
    FirstLineScan scan;
    bool empty = true;
    for (;;) {
        const qint64 got = file.read(block.data(), static_cast<qint64>(block.size()));
        if (got < 0)
            throw StepError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()), FileErrorNumber(file));
        if (got == 0)
            break;
        empty = false;
        if (const auto kind = scan.feed(block.data(), got))
            return *kind;
    }
    if (empty)
        throw StepError(QStringLiteral("input past end of file: %1 is empty").arg(path), kInputPastEndOfFile);
    return scan.kind();
}

LogFileQuestion NotNcsaQuestion(const QString &path, LogFileKind kind)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString closing =
        crlf + QStringLiteral("処理を中断する場合は「はい」、継続する場合は「いいえ」を選択してください。");
    if (kind == LogFileKind::IisStandard)
        return {
            QStringLiteral("読込不可"),
            path + crlf +
                QStringLiteral("上記ﾌｧｲﾙはIISのｽﾀﾝﾀﾞｰﾄﾞ形式ﾛｸﾞﾌｧｲﾙです。ｽﾀﾝﾀﾞｰﾄﾞ型式用のQuilvo.exeをご使用下さい。") +
                closing};
    return {QStringLiteral("読込ｴﾗｰ"),
            path + crlf + QStringLiteral("上記ﾌｧｲﾙはIISのﾛｸﾞﾌｧｲﾙではありません。") + closing};
}

FileCheckResult ChkLogFile(const QString &path, ImportHandler &handler)
{
    for (;;) {
        try {
            const LogFileKind kind = InspectLogFile(path);
            return kind == LogFileKind::Ncsa ? FileCheckResult::Read : handler.notNcsa(path, kind);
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
