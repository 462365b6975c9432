/*
 * Edits directory texts as plain strings and makes sure that directories exist and can be written.
 * EnsureDirectory probes first and goes on to MakeDirectory only when the probe fails, so a usable
 * directory costs no creation attempt and gives no report.
 */
#include "converter/ConverterPaths.h"

#include "common/ErrorReport.h"
#include "common/General.h"
#include "common/Platform.h"

#include <QDir>
#include <filesystem>
#include <system_error>

namespace quilvo {
namespace {

bool endsWithSeparator(const QString &dir)
{
    return dir.endsWith(QLatin1Char('/')) || dir.endsWith(QDir::separator());
}

} // namespace

QString WithTrailingSeparator(const QString &dir)
{
    return endsWithSeparator(dir) ? dir : dir + QDir::separator();
}

QString WithoutTrailingSeparator(const QString &dir)
{
    // At most one separator goes: "logs//" becomes "logs/".
    return endsWithSeparator(dir) ? dir.chopped(1) : dir;
}

QString JoinPath(const QString &dir, const QString &name)
{
    return dir + QDir::separator() + name;
}

bool MakeDirectory(const QString &dir)
{
    std::error_code error;
    std::filesystem::create_directories(platform::FileSystemPath(dir), error);
    // create_directories gives no error for a directory that already exists, so this probe is what
    // turns an unwritable one into a failure.
    if (!error && !DirWritable(WithTrailingSeparator(dir)))
        error = std::make_error_code(std::errc::permission_denied);
    if (!error)
        return true;
    // Errors outside the two groups below are reported with number 0 and the system's text.
    int number = 0;
    if (error == std::errc::permission_denied || error == std::errc::read_only_file_system)
        number = file_error::kAccessDenied;
    else if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory)
        number = file_error::kPathNotFound;
    ReportError(ErrorReportText(QString::fromLocal8Bit(error.message()) + QStringLiteral(": ") + dir, number));
    return false;
}

bool EnsureDirectory(const QString &dir)
{
    return DirWritable(WithTrailingSeparator(dir)) || MakeDirectory(dir);
}

} // namespace quilvo
