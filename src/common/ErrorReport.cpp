/*
 * Turns failed file and database steps into a question to the user and acts on the answer. A step
 * throws StepError with a description and a number; RunStep catches it, has ErrorReportText put
 * the number into words, and passes the result to ReportError. For file steps, FileErrorNumber
 * supplies the number from the state of the file object.
 */
#include "common/ErrorReport.h"

#include "common/General.h"
#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <sqlite3.h>

namespace quilvo {

namespace {

// The user's words for an error number; empty for one they have none for.
QString UserWords(int number)
{
    // The file errors are compared as whole numbers before the low byte is taken, since they share
    // this parameter with SQLite's codes.
    switch (number) {
    case file_error::kNotFound:
        return QStringLiteral("指定されたファイルが見つかりません。");
    case file_error::kPathNotFound:
        return QStringLiteral("指定されたパスが見つかりません。");
    case file_error::kAccessDenied:
        return QStringLiteral("アクセスが拒否されました。");
    case file_error::kEmpty:
        return QStringLiteral("ファイルが空です。");
    case file_error::kDiskFull:
        return QStringLiteral("ディスクに十分な空き領域がありません。");
    case file_error::kDeviceIo:
        return QStringLiteral("I/O デバイス エラーが発生したため、要求を実行できませんでした。");
    default:
        break;
    }
    // SQLite's extended codes refine the primary code in their low byte.
    switch (number & 0xff) {
    // For example SQLITE_IOERR_READ is 266, and 266 & 0xff is 10, SQLITE_IOERR. Number 0, the
    // default of StepError, matches no case and leaves the words empty.
    case SQLITE_FULL:
        return QStringLiteral("ディスクに十分な空き領域がありません。");
    case SQLITE_PERM:
    case SQLITE_READONLY:
        return QStringLiteral("アクセスが拒否されました。");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("プロセスはファイルにアクセスできません。別のプロセスが使用中です。");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("ファイルまたはディレクトリが壊れているため、読み取ることができません。");
    case SQLITE_NOMEM:
        return QStringLiteral("このコマンドを実行するのに十分な記憶域がありません。");
    case SQLITE_IOERR:
        return QStringLiteral("I/O デバイス エラーが発生したため、要求を実行できませんでした。");
    case SQLITE_CANTOPEN:
        return QStringLiteral("システムは指定されたデバイスまたはファイルを開くことができません。");
    default:
        return {};
    }
}

} // namespace

int FileErrorNumber(const QFileDevice &file)
{
    switch (file.error()) {
    case QFileDevice::OpenError:
    case QFileDevice::PermissionsError: {
        // Qt's error does not say why the open failed, so the disk is asked: an existing file
        // means refusal, otherwise the parent directory decides between a missing file and a
        // missing path.
        const QFileInfo info(file.fileName());
        if (info.exists())
            return file_error::kAccessDenied;
        return info.dir().exists() ? file_error::kNotFound : file_error::kPathNotFound;
    }
    case QFileDevice::ReadError:
        return file_error::kDeviceIo;
    default:
        return 0;
    }
}

QString ErrorReportText(const QString &description, int number)
{
    const QString words = UserWords(number);
    if (words.isEmpty())
        return description;
    // The technical detail on a line of its own: it is mostly a long path.
    return description.isEmpty() ? words : words + QStringLiteral("\n(") + description + QLatin1Char(')');
}

StepOutcome RunStep(const std::function<void()> &step)
{
    // Retry matches neither test below and loops, running the step again from its beginning, so a
    // step must bear being repeated after a partial run. Exceptions other than StepError pass
    // through to the caller.
    for (;;) {
        try {
            step();
            return StepOutcome::Done;
        } catch (const StepError &error) {
            const ErrorAction action = ReportError(ErrorReportText(error.description(), error.number()));
            if (action == ErrorAction::Ignore)
                return StepOutcome::Skipped;
            if (action == ErrorAction::Abort)
                return StepOutcome::Aborted;
        }
    }
}

} // namespace quilvo
