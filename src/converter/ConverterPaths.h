#pragma once
// Directory texts of the converter (native separators) and creating directories.
#include <QString>

namespace quilvo {

// dir with one native separator at its end (added unless it ends in "/" or the native one).
QString WithTrailingSeparator(const QString &dir);
// dir with one trailing separator removed.
QString WithoutTrailingSeparator(const QString &dir);
// dir + native separator + name.
QString JoinPath(const QString &dir, const QString &name);

// Makes the directory dir, with missing parents. A failure (also an existing
// directory that can't be written) is reported through ReportError with the
// system's text; the answer is not used. True when dir exists afterwards and
// can be written.
bool MakeDirectory(const QString &dir);
// DirWritable(dir + separator), else MakeDirectory(dir).
bool EnsureDirectory(const QString &dir);

} // namespace quilvo
