#include "common/ErrorReport.h"

#include "common/General.h"
#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <cerrno>
#include <sqlite3.h>

namespace quilvo {

namespace {

QString UserWords(ErrorCause cause)
{
    switch (cause) {
    case ErrorCause::FileNotFound:
        return QStringLiteral("指定されたファイルが見つかりません。");
    case ErrorCause::PathNotFound:
        return QStringLiteral("指定されたパスが見つかりません。");
    case ErrorCause::AccessDenied:
        return QStringLiteral("アクセスが拒否されました。");
    case ErrorCause::EmptyFile:
        return QStringLiteral("ファイルが空です。");
    case ErrorCause::DiskFull:
        return QStringLiteral("ディスクに十分な空き領域がありません。");
    case ErrorCause::DeviceIo:
        return QStringLiteral("I/O デバイス エラーが発生したため、要求を実行できませんでした。");
    case ErrorCause::InUse:
        return QStringLiteral("プロセスはファイルにアクセスできません。別のプロセスが使用中です。");
    case ErrorCause::Damaged:
        return QStringLiteral("ファイルまたはディレクトリが壊れているため、読み取ることができません。");
    case ErrorCause::NotADatabase:
        return QStringLiteral("このﾌﾟﾛｸﾞﾗﾑのﾃﾞｰﾀﾍﾞｰｽﾌｧｲﾙではありません。");
    case ErrorCause::OutOfMemory:
        return QStringLiteral("このコマンドを実行するのに十分な記憶域がありません。");
    case ErrorCause::CannotOpen:
        return QStringLiteral("システムは指定されたデバイスまたはファイルを開くことができません。");
    case ErrorCause::ServerUnreachable:
        return QStringLiteral("ｻｰﾊﾞｰに接続できません。");
    case ErrorCause::ServerSilent:
        return QStringLiteral("ｻｰﾊﾞｰから応答がありません。");
    case ErrorCause::ServerRefused:
        return QStringLiteral("ｻｰﾊﾞｰが要求を拒否しました。");
    case ErrorCause::ServerBroken:
        return QStringLiteral("ｻｰﾊﾞｰとの接続が切れました。");
    case ErrorCause::Unknown:
    case ErrorCause::InDescription:
        break;
    }
    return QStringLiteral("予期しないエラーが発生しました。");
}

} // namespace

ErrorCause CauseOfError(int number)
{
    switch (number) {
    case 0:
        return ErrorCause::Unknown;
    case file_error::kNotFound:
        return ErrorCause::FileNotFound;
    case file_error::kPathNotFound:
        return ErrorCause::PathNotFound;
    case file_error::kAccessDenied:
        return ErrorCause::AccessDenied;
    case file_error::kEmpty:
        return ErrorCause::EmptyFile;
    case file_error::kDiskFull:
        return ErrorCause::DiskFull;
    case file_error::kDeviceIo:
        return ErrorCause::DeviceIo;
    case file_error::kUnrecognizedDatabase:
        return ErrorCause::NotADatabase;
    case file_error::kCauseInDescription:
        return ErrorCause::InDescription;
    case file_error::kServerUnreachable:
        return ErrorCause::ServerUnreachable;
    case file_error::kServerSilent:
        return ErrorCause::ServerSilent;
    case file_error::kServerRefused:
        return ErrorCause::ServerRefused;
    case file_error::kServerBroken:
        return ErrorCause::ServerBroken;
    default:
        break;
    }
    // A write that failed (a full disk, a crash) left its journal beside the
    // file: only a writer can roll it back, a reader cannot read the file.
    if (number == SQLITE_READONLY_ROLLBACK || number == SQLITE_READONLY_RECOVERY)
        return ErrorCause::Damaged;
    // SQLite's extended codes refine the primary code in their low byte.
    switch (number & 0xff) {
    case SQLITE_FULL:
        return ErrorCause::DiskFull;
    case SQLITE_PERM:
    case SQLITE_READONLY:
        return ErrorCause::AccessDenied;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ErrorCause::InUse;
    case SQLITE_CORRUPT:
        return ErrorCause::Damaged;
    case SQLITE_NOTADB:
        return ErrorCause::NotADatabase;
    case SQLITE_NOMEM:
        return ErrorCause::OutOfMemory;
    case SQLITE_IOERR:
        return ErrorCause::DeviceIo;
    case SQLITE_CANTOPEN:
        return ErrorCause::CannotOpen;
    default:
        return ErrorCause::Unknown;
    }
}

int FileErrorNumberOfSystemError(int systemError, const QString &path)
{
    switch (systemError) {
    case ENOSPC:
    case EFBIG: // over the file-size limit: as full a disk as the user can see
#ifdef EDQUOT
    case EDQUOT:
#endif
        return file_error::kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EBUSY:
        return file_error::kAccessDenied;
    case ENOENT:
    case ENOTDIR:
        return QFileInfo(path).dir().exists() ? file_error::kNotFound : file_error::kPathNotFound;
    default:
        return file_error::kDeviceIo;
    }
}

int FileErrorNumber(const QFileDevice &file)
{
    const int systemError = errno;
    switch (file.error()) {
    case QFileDevice::OpenError:
    case QFileDevice::PermissionsError:
    case QFileDevice::ResourceError: {
        const QFileInfo info(file.fileName());
        if (info.isDir())
            return file_error::kAccessDenied;
        // A refusal or a full disk is only told by the system's error number;
        // the name alone would read as "not found" for a file not yet made.
        const int number = FileErrorNumberOfSystemError(systemError, file.fileName());
        if (number == file_error::kAccessDenied || number == file_error::kDiskFull)
            return number;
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
    const ErrorCause cause = CauseOfError(number);
    if (cause == ErrorCause::InDescription)
        return description;
    return ErrorReportText(UserWords(cause), description);
}

QString ErrorReportText(const QString &words, const QString &description)
{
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
