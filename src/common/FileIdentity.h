#pragma once
// Which file a path names right now: a file renamed over another keeps its
// own identity, so a connection opened before the rename can be told from
// one opened after it.
#include <QString>
#include <QtGlobal>
#include <optional>

namespace quilvo {

struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

// The identity of the file at path; nullopt when there is none. Where a file
// held open cannot be replaced (Windows), every file has the same identity.
std::optional<FileIdentity> FileIdentityOf(const QString &path);

// Opens path with open() and returns the identity of the file it opened:
// the path's identity before and after the open, nullopt where they differ
// (the file was replaced meanwhile) or the file is gone.
template <typename Open> std::optional<FileIdentity> OpenIdentified(const QString &path, Open &&open)
{
    const std::optional<FileIdentity> before = FileIdentityOf(path);
    open();
    const std::optional<FileIdentity> after = FileIdentityOf(path);
    return before == after ? after : std::nullopt;
}

} // namespace quilvo
