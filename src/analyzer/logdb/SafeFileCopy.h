#pragma once
// Writing a whole file so that its target is never half-written: the bytes go
// to a temporary file beside the target, are flushed to the disk, and the
// temporary file is then renamed over the target in one step.
#include <QString>

namespace quilvo {

// Copies source to target as above. On failure (disk full, target or its
// directory read-only or gone, source unreadable) throws StepError (with a
// file error number), target is exactly as it was and no temporary file is
// left. A process killed midway leaves the old target; its temporary file
// (target + ".part", which nothing reads) is replaced by the next copy.
void SafeCopyFile(const QString &source, const QString &target);

// Renames source (a complete file in target's directory) over target in one
// step. Throws StepError (with a file error number); source stays on failure.
void ReplaceFile(const QString &source, const QString &target);

} // namespace quilvo
