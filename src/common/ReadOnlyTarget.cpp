#include "common/ReadOnlyTarget.h"
#include "common/ErrorReport.h"
#include <QDir>
#include <QFileInfo>

namespace quilvo {

void RefuseReadOnlyTarget(const QString &path)
{
    const QFileInfo target(path);
    if (!target.exists() || target.isDir())
        return;
    // The write bits as set, not only what this user may do: the mark holds
    // for an administrator too (whom the system lets write anything).
    constexpr QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if ((target.permissions() & anyWrite) && target.isWritable())
        return;
    throw StepError(QStringLiteral("%1: 読み取り専用のファイルです").arg(QDir::toNativeSeparators(path)),
                    file_error::kAccessDenied);
}

} // namespace quilvo
