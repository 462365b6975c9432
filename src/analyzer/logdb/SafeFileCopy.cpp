/*
 * Replaces a file with a complete copy of another. SafeCopyFile refuses a read-only target, clears
 * leftovers, streams the source into the part file through WritePart and passes that to
 * ReplaceFile, which renames it over the target. The order carries the guarantee: the bytes are
 * synced and the part file is closed before the rename, and until then the target is read only for
 * its permissions. Failures travel as StepError with a file error number, after the part file is
 * removed.
 */
#include "analyzer/logdb/SafeFileCopy.h"
#include "common/ErrorReport.h"
#include "common/Platform.h"
#include "common/ReadOnlyTarget.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace quilvo {

namespace {

constexpr qint64 kChunkBytes = 1 << 20;

// Gives file the permissions of an existing target: a replaced file keeps
// who may read it (a private 0600 file stays private). Best effort.
void TakePermissionsOf(const QString &target, const QString &file)
{
    std::error_code error;
    const std::filesystem::file_status old = std::filesystem::status(platform::FileSystemPath(target), error);
    // With no regular file at target nothing is changed: the file keeps the permissions it was
    // created with.
    if (!error && std::filesystem::is_regular_file(old))
        std::filesystem::permissions(platform::FileSystemPath(file), old.permissions(), error);
}

// Writes all of source into part, synced. Throws StepError.
void WritePart(QFile &source, QFile &part, const QString &target)
{
    const auto fail = [&](const QString &what, int number) {
        throw StepError(QStringLiteral("cannot write %1: %2 (%3)").arg(target, what, part.errorString()), number);
    };
    // Unbuffered, so a write reaches the system at once: a full disk shows at the write that met
    // it, while errno still belongs to that call.
    if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        fail(QStringLiteral("cannot create %1").arg(part.fileName()), FileErrorNumber(part));
    // Before the first byte: a private file's data is never readable by others.
    TakePermissionsOf(target, part.fileName());
    QByteArray buffer(kChunkBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 read = source.read(buffer.data(), buffer.size());
        if (read < 0)
            throw StepError(QStringLiteral("cannot read %1: %2").arg(source.fileName(), source.errorString()),
                            file_error::kDeviceIo);
        if (read == 0)
            break;
        // Cleared so that a failure which sets no errno is not reported with the number of an
        // older one.
        errno = 0;
        for (qint64 written = 0; written < read;) {
            // A write may take fewer bytes than offered: of 1048576 read, 1000000 written leaves
            // 48576 for the next turn. Zero counts as failure, since the loop would otherwise
            // never end.
            const qint64 n = part.write(buffer.constData() + written, read - written);
            if (n <= 0)
                fail(QStringLiteral("write failed"),
                     part.error() == QFileDevice::ResourceError ? file_error::kDiskFull : FileErrorNumberOfSystemError(errno, target));
            written += n;
        }
    }
    errno = 0;
    // Needs the open handle, so it comes before close().
    if (!platform::SyncToDisk(part.handle()))
        fail(QStringLiteral("cannot flush to the disk"), FileErrorNumberOfSystemError(errno, target));
    part.close();
    if (part.error() != QFileDevice::NoError)
        fail(QStringLiteral("cannot close"), FileErrorNumberOfSystemError(errno, target));
}

} // namespace

QString PartFileOf(const QString &target)
{
    return target + QStringLiteral(".part");
}

void RemoveStalePart(const QString &target)
{
    const QString part = PartFileOf(target);
    // SQLite finds a rollback journal by its name: one left here could be played back into the
    // next database built under the part file's name.
    for (const QString &path : {part, part + QStringLiteral("-journal")})
        QFile::remove(path);
}

void SafeCopyFile(const QString &source, const QString &target)
{
    RefuseReadOnlyTarget(target);
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly)) {
        const int number = QFileInfo(source).isDir() ? file_error::kAccessDenied : FileErrorNumber(input);
        throw StepError(QStringLiteral("cannot read %1: %2").arg(source, input.errorString()), number);
    }
    RemoveStalePart(target);
    const QString partPath = PartFileOf(target);
    QFile part(partPath);
    try {
        WritePart(input, part, target);
    } catch (const StepError &) {
        // Closed first because Windows does not delete an open file.
        part.close();
        QFile::remove(partPath);
        throw;
    }
    try {
        ReplaceFile(partPath, target);
    } catch (const StepError &) {
        // ReplaceFile leaves its source in place on failure, so the part file is removed here.
        QFile::remove(partPath);
        throw;
    }
}

void ReplaceFile(const QString &source, const QString &target)
{
    TakePermissionsOf(target, source);
    // One step: the target is the old file or the whole new one, never a mix.
    std::error_code error;
    std::filesystem::rename(platform::FileSystemPath(source), platform::FileSystemPath(target), error);
    if (error)
        throw StepError(QStringLiteral("cannot replace %1: %2").arg(target, QString::fromStdString(error.message())),
                        error.category() == std::generic_category() || error.category() == std::system_category()
                            ? FileErrorNumberOfSystemError(error.value(), target)
                            : file_error::kDeviceIo);
    // The new name is stored in the directory, not in the file, so the directory needs a flush of
    // its own after the rename.
    platform::SyncDirectory(QFileInfo(target).absolutePath());
}

} // namespace quilvo
