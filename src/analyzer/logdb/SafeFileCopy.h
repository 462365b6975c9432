#pragma once
// Writing a whole file so that its target is never half-written: the bytes go
// to a temporary file beside the target, are flushed to the disk, and the
// temporary file is then renamed over the target in one step.
#include <QString>

namespace quilvo {

// The temporary file of a write to target: one fixed name per target, so that
// the next write finds what a killed one left.
QString PartFileOf(const QString &target);
// Removes what a killed write to target left: its temporary file and that
// file's journal (the command line builds databases there).
void RemoveStalePart(const QString &target);

// Copies source to target as above. A target marked read-only is refused. On
// failure (disk full, target or its directory read-only or gone, source
// unreadable) throws StepError (with a file error number), target is exactly
// as it was and no temporary file is left. A process killed midway leaves the
// old target and its temporary file, which nothing reads and the next copy to
// target removes first.
void SafeCopyFile(const QString &source, const QString &target);

// Renames source (a complete file in target's directory) over target in one
// step; a replaced target's permissions pass to the new file. Throws StepError
// (with a file error number); source stays on failure.
void ReplaceFile(const QString &source, const QString &target);

} // namespace quilvo
