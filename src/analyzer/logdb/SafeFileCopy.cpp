#include "analyzer/logdb/SafeFileCopy.h"
#include "common/ErrorReport.h"
#include "common/Platform.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace quilvo {

namespace {

constexpr qint64 kChunkBytes = 1 << 20;

// Writes all of source into part, synced. Throws StepError.
void WritePart(QFile &source, QFile &part, const QString &target)
{
    const auto fail = [&](const QString &what, int number) {
        throw StepError(QStringLiteral("cannot write %1: %2 (%3)").arg(target, what, part.errorString()), number);
    };
    if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        fail(QStringLiteral("cannot create %1").arg(part.fileName()), FileErrorNumber(part));
    QByteArray buffer(kChunkBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 read = source.read(buffer.data(), buffer.size());
        if (read < 0)
            throw StepError(QStringLiteral("cannot read %1: %2").arg(source.fileName(), source.errorString()),
                            file_error::kDeviceIo);
        if (read == 0)
            break;
        errno = 0;
        for (qint64 written = 0; written < read;) {
            const qint64 n = part.write(buffer.constData() + written, read - written);
            if (n <= 0)
                fail(QStringLiteral("write failed"),
                     part.error() == QFileDevice::ResourceError ? file_error::kDiskFull : FileErrorNumberOfSystemError(errno, target));
            written += n;
        }
    }
    errno = 0;
    if (!platform::SyncToDisk(part.handle()))
        fail(QStringLiteral("cannot flush to the disk"), FileErrorNumberOfSystemError(errno, target));
    part.close();
    if (part.error() != QFileDevice::NoError)
        fail(QStringLiteral("cannot close"), FileErrorNumberOfSystemError(errno, target));
}

} // namespace

void SafeCopyFile(const QString &source, const QString &target)
{
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly)) {
        const int number = QFileInfo(source).isDir() ? file_error::kAccessDenied : FileErrorNumber(input);
        throw StepError(QStringLiteral("cannot read %1: %2").arg(source, input.errorString()), number);
    }
    const QString partPath = target + QStringLiteral(".part");
    QFile part(partPath);
    try {
        WritePart(input, part, target);
    } catch (const StepError &) {
        part.close();
        QFile::remove(partPath);
        throw;
    }
    try {
        ReplaceFile(partPath, target);
    } catch (const StepError &) {
        QFile::remove(partPath);
        throw;
    }
}

void ReplaceFile(const QString &source, const QString &target)
{
    // One step: the target is the old file or the whole new one, never a mix.
    std::error_code error;
    std::filesystem::rename(platform::FileSystemPath(source), platform::FileSystemPath(target), error);
    if (error)
        throw StepError(QStringLiteral("cannot replace %1: %2").arg(target, QString::fromStdString(error.message())),
                        error.category() == std::generic_category() || error.category() == std::system_category()
                            ? FileErrorNumberOfSystemError(error.value(), target)
                            : file_error::kDeviceIo);
    platform::SyncDirectory(QFileInfo(target).absolutePath());
}

} // namespace quilvo
