/*
 * Builds small Windows PE images in memory, with one .rsrc section holding the given resources.
 * The resource tree and its data are laid out first, because the headers record the section's
 * size; headers, padding and section are then joined. Offsets inside the tree count from the
 * section start, while data entries hold addresses based on kSectionRva.
 */
#include "PeFixture.h"

#include <QtEndian>

namespace quilvo::test {
namespace {

constexpr quint32 kSectionRva = 0x1000;
constexpr quint32 kSectionFileOffset = 0x200;

// Writes the low 16 bits in little-endian order, first growing the buffer with zeros if needed, so
// fields can be written at any offset and the gaps read as zero.
void put16(QByteArray &b, qsizetype at, quint32 v)
{
    if (b.size() < at + 2)
        b.resize(at + 2, '\0');
    qToLittleEndian(quint16(v), b.data() + at);
}

void put32(QByteArray &b, qsizetype at, quint32 v)
{
    if (b.size() < at + 4)
        b.resize(at + 4, '\0');
    qToLittleEndian(v, b.data() + at);
}

void align4(QByteArray &b)
{
    while (b.size() % 4)
        b.append('\0');
}

// One directory with a single id entry pointing to offset (a subdirectory when subdirectory is set).
void directory(QByteArray &section, qsizetype at, quint32 id, quint32 offset, bool subdirectory)
{
    put16(section, at + 14, 1);
    put32(section, at + 16, id);
    put32(section, at + 20, subdirectory ? (offset | 0x80000000u) : offset);
}

// The first pass reserves 64 bytes per resource: two directories of 24 and a data entry of 16. The
// second appends the contents and fills in the entries, since addresses are known only then. With
// one resource the tree ends at 16 + 8 + 64 = 88, so its data starts at address 0x1058.
QByteArray resourceSection(const QList<PeResource> &resources)
{
    QByteArray section;
    const qsizetype n = resources.size();
    put16(section, 14, quint32(n)); // root: n id entries
    qsizetype next = 16 + 8 * n;
    QList<qsizetype> dataEntries;
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype nameDir = next, languageDir = next + 24, dataEntry = next + 48;
        put32(section, 16 + 8 * i, resources[i].type);
        put32(section, 20 + 8 * i, quint32(nameDir) | 0x80000000u);
        directory(section, nameDir, 1, quint32(languageDir), true);
        directory(section, languageDir, 0x411, quint32(dataEntry), false);
        dataEntries << dataEntry;
        next = dataEntry + 16;
    }
    section.resize(next, '\0');
    for (qsizetype i = 0; i < n; ++i) {
        align4(section);
        put32(section, dataEntries[i], kSectionRva + quint32(section.size()));
        put32(section, dataEntries[i] + 4, quint32(resources[i].data.size()));
        section.append(resources[i].data);
    }
    align4(section);
    return section;
}

} // namespace

QByteArray VersionInfoBlock(const FileVersion &version)
{
    QByteArray block;
    put16(block, 2, 52); // wValueLength: sizeof(VS_FIXEDFILEINFO)
    qsizetype at = 6;
    // Each character takes two bytes, as UTF-16. The index advances first and the write goes to
    // its old position; 15 characters from offset 6 end at 36.
    for (const char c : QByteArrayLiteral("VS_VERSION_INFO"))
        put16(block, (at += 2) - 2, quint8(c));
    put16(block, at, 0); // the key's NUL; padding follows up to offset 40
    block.resize(40, '\0');
    put32(block, 40, 0xFEEF04BDu);
    put32(block, 44, 0x00010000u);
    put32(block, 48, (quint32(version[0]) << 16) | version[1]);
    put32(block, 52, (quint32(version[2]) << 16) | version[3]);
    block.resize(40 + 52, '\0');
    put16(block, 0, quint32(block.size()));
    return block;
}

QByteArray BuildPeImage(const QList<PeResource> &resources, PeKind kind)
{
    const bool plus = kind == PeKind::Pe32Plus;
    const quint32 optionalSize = plus ? 240 : 224;
    const QByteArray section = resourceSection(resources);
    QByteArray image;
    image.append("MZ");
    put32(image, 0x3C, 0x40);
    image.resize(0x40, '\0');
    image.append(QByteArray("PE\0\0", 4));
    const qsizetype coff = 0x44, optional = coff + 20;
    put16(image, coff, plus ? 0x8664 : 0x14C);
    put16(image, coff + 2, 1);
    put16(image, coff + 16, optionalSize);
    put16(image, optional, plus ? 0x20B : 0x10B);
    // The directory count sits here, followed by entries of 8 bytes. The resource entry has index
    // 2, hence the further 16 below.
    const qsizetype count = optional + (plus ? 108 : 92);
    put32(image, count, 16);
    put32(image, count + 4 + 16, kSectionRva);
    put32(image, count + 4 + 20, quint32(section.size()));
    const qsizetype header = optional + optionalSize;
    image.resize(header + 40, '\0');
    image.replace(header, 5, ".rsrc");
    put32(image, header + 8, quint32(section.size()));
    put32(image, header + 12, kSectionRva);
    put32(image, header + 16, quint32(section.size()));
    put32(image, header + 20, kSectionFileOffset);
    // The headers end at 0x170 at most, so this only pads; a longer header would be cut off here.
    image.resize(kSectionFileOffset, '\0');
    image.append(section);
    return image;
}

QByteArray BuildPeImage(const FileVersion &version, PeKind kind)
{
    return BuildPeImage({{16, VersionInfoBlock(version)}}, kind);
}

} // namespace quilvo::test
