#pragma once
// The file version of a Windows program file, read from its version resource
// (VS_FIXEDFILEINFO) in portable code.
#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

namespace quilvo {

// a.b.c.d: the four numbers of the file version.
using FileVersion = std::array<quint16, 4>;

// The file version of the PE image (32 or 64 bit) in image: the first
// RT_VERSION resource's fixed file information. nullopt when image is not a
// PE file, has no version resource, or any offset points outside it.
std::optional<FileVersion> PeFileVersion(const QByteArray &image);
// PeFileVersion of the file at path (read up to 64 MiB); nullopt when it
// cannot be read.
std::optional<FileVersion> ReadPeFileVersion(const QString &path);

// The leading decimal number of "a.b.c.d": a, with b's digits as its
// fraction (4.2.631.1 gives 4.2, 5.0.2195.1 gives 5, 4.10.0.0 gives 4.1).
float VersionNumber(const FileVersion &version);

} // namespace quilvo
