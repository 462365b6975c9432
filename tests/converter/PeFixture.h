#pragma once
// Small PE images with a version resource, built in memory.
#include "converter/PeFileVersion.h"
#include <QByteArray>
#include <QList>

namespace quilvo::test {

struct PeResource {
    quint32 type;     // resource type id (16 = RT_VERSION)
    QByteArray data;
};

enum class PeKind { Pe32, Pe32Plus };

// A VS_VERSIONINFO block carrying version in its fixed file information.
QByteArray VersionInfoBlock(const FileVersion &version);
// A PE image whose resource section holds resources in order (one name, one
// language each).
QByteArray BuildPeImage(const QList<PeResource> &resources, PeKind kind = PeKind::Pe32);
// A PE image with only a version resource.
QByteArray BuildPeImage(const FileVersion &version, PeKind kind = PeKind::Pe32);

} // namespace quilvo::test
