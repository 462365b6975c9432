/*
 * Finds the version of a Windows program by reading its bytes, without any system call for
 * versions. PeFileVersion first takes the section list and the resource address from the headers,
 * then walks the resource tree to the version block and checks its key and signature before it
 * takes the numbers. Addresses in the file are meant for the loaded image, so fileOffset
 * translates them through the sections. Each step gives nullopt on damaged or unexpected data,
 * which ends the search.
 */
#include "converter/PeFileVersion.h"

#include <QFile>

namespace quilvo {
namespace {

constexpr quint32 kResourceTableIndex = 2;
constexpr quint32 kRtVersion = 16;
// In a resource directory entry this bit marks an offset that leads to a subdirectory.
constexpr quint32 kHighBit = 0x80000000u;
constexpr quint32 kFixedFileInfoSignature = 0xFEEF04BDu;
constexpr qint64 kMaxImageSize = 64 * 1024 * 1024;

// Little-endian reads that fail instead of reading outside the image.
class ImageReader {
public:
    explicit ImageReader(const QByteArray &image) : m_image(image) {}

    std::optional<quint32> u16(qint64 offset) const { return read(offset, 2); }
    std::optional<quint32> u32(qint64 offset) const { return read(offset, 4); }
    // The 64-bit sum can't wrap for offsets built from the file's 32-bit values.
    bool has(qint64 offset, qint64 length) const { return offset >= 0 && length >= 0 && offset + length <= m_image.size(); }
    const QByteArray &image() const { return m_image; }

private:
    std::optional<quint32> read(qint64 offset, int width) const
    {
        if (!has(offset, width))
            return std::nullopt;
        quint32 value = 0;
        // Starts with the last byte, the most significant one: the bytes 0B 01 give 0x010B.
        for (int i = width - 1; i >= 0; --i)
            value = (value << 8) | quint8(m_image.at(offset + i));
        return value;
    }
    // Only a reference is kept, so the image must outlive the reader.
    const QByteArray &m_image;
};

struct Section {
    // readLayout fills these by position, so the order here and there must agree.
    quint32 virtualAddress, virtualSize, rawSize, rawOffset;
};

struct PeLayout {
    quint32 resourceRva = 0;
    std::vector<Section> sections;
};

std::optional<PeLayout> readLayout(const ImageReader &in)
{
    if (!in.has(0, 0x40) || in.image().left(2) != "MZ")
        return std::nullopt;
    // The DOS header holds the offset of the PE signature at 0x3C.
    const auto pe = in.u32(0x3C);
    // The explicit length 4 keeps the two NULs in the comparison; without it the text would end
    // after "PE".
    if (!pe || !in.has(*pe, 24) || in.image().mid(*pe, 4) != QByteArray("PE\0\0", 4))
        return std::nullopt;
    // The COFF header follows the 4-byte signature and is 20 bytes long, with the section count at
    // 2 and the optional header's size at 16.
    const qint64 coff = qint64(*pe) + 4;
    const auto sectionCount = in.u16(coff + 2);
    const auto optionalSize = in.u16(coff + 16);
    const qint64 optional = coff + 20;
    const auto magic = in.u16(optional);
    if (!sectionCount || !optionalSize || !magic || (*magic != 0x10B && *magic != 0x20B))
        return std::nullopt;
    // 0x10B is PE32 and 0x20B is PE32+, whose wider fields move the directory count 16 bytes on.
    // The directories follow the count at 8 bytes each, so in PE32 the resource entry lies at 92 +
    // 4 + 16 = 112.
    const qint64 directoryCountAt = optional + (*magic == 0x10B ? 92 : 108);
    const auto directoryCount = in.u32(directoryCountAt);
    if (!directoryCount || *directoryCount <= kResourceTableIndex)
        return std::nullopt;
    const auto resourceRva = in.u32(directoryCountAt + 4 + 8 * kResourceTableIndex);
    if (!resourceRva || *resourceRva == 0)
        return std::nullopt;
    PeLayout layout{*resourceRva, {}};
    // The section table starts where the stored header size says, as the number of directories can
    // vary.
    const qint64 table = optional + *optionalSize;
    for (quint32 i = 0; i < *sectionCount; ++i) {
        const qint64 at = table + 40 * qint64(i);
        const auto vsize = in.u32(at + 8), va = in.u32(at + 12), rsize = in.u32(at + 16), roffset = in.u32(at + 20);
        if (!vsize || !va || !rsize || !roffset)
            return std::nullopt;
        layout.sections.push_back({*va, *vsize, *rsize, *roffset});
    }
    return layout;
}

// The file offset of rva, inside the raw data of its section.
std::optional<qint64> fileOffset(const PeLayout &layout, quint32 rva)
{
    for (const Section &s : layout.sections) {
        // The raw size is the limit because bytes beyond it exist only in memory. With a section
        // at 0x3000 and raw data at 0x1200, address 0x3010 becomes 0x1210.
        if (rva >= s.virtualAddress && qint64(rva) - s.virtualAddress < qint64(s.rawSize))
            return qint64(s.rawOffset) + (rva - s.virtualAddress);
    }
    return std::nullopt;
}

// The OffsetToData of the entry with id (or of the first entry when id is
// empty) of the resource directory at offset.
std::optional<quint32> directoryEntry(const ImageReader &in, qint64 directory, std::optional<quint32> id)
{
    // A directory has a 16-byte header with the counts of named and numbered entries at 12 and 14;
    // the 8-byte entries of both kinds follow in one row.
    const auto named = in.u16(directory + 12), ids = in.u16(directory + 14);
    if (!named || !ids)
        return std::nullopt;
    for (quint32 i = 0; i < *named + *ids; ++i) {
        const qint64 entry = directory + 16 + 8 * qint64(i);
        const auto name = in.u32(entry), data = in.u32(entry + 4);
        if (!name || !data)
            return std::nullopt;
        if (!id || *name == *id)
            return data;
    }
    return std::nullopt;
}

// The version data of the first RT_VERSION resource: file offset and size.
std::optional<std::pair<qint64, quint32>> versionResource(const ImageReader &in, const PeLayout &layout)
{
    const auto root = fileOffset(layout, layout.resourceRva);
    if (!root)
        return std::nullopt;
    qint64 directory = *root;
    // Three levels: type, name, language; the first two point to subdirectories.
    std::optional<quint32> want = kRtVersion;
    for (int level = 0; level < 3; ++level) {
        const auto data = directoryEntry(in, directory, want);
        // The first two levels must lead to a subdirectory and the third to data. Anything else is
        // rejected before the offset is used.
        if (!data || ((*data & kHighBit) != 0) != (level < 2))
            return std::nullopt;
        // Offsets in the tree count from the root directory, not from the directory that holds the
        // entry.
        directory = *root + (*data & ~kHighBit);
        // Only the type is searched for; name and language take the first entry.
        want.reset();
    }
    // After the loop, directory is the offset of the data entry. Its first field is an image
    // address, unlike the tree's offsets, and so needs fileOffset.
    const auto rva = in.u32(directory), size = in.u32(directory + 4);
    if (!rva || !size)
        return std::nullopt;
    const auto offset = fileOffset(layout, *rva);
    if (!offset || !in.has(*offset, *size))
        return std::nullopt;
    return std::make_pair(*offset, *size);
}

} // namespace

std::optional<FileVersion> PeFileVersion(const QByteArray &image)
{
    const ImageReader in(image);
    const auto layout = readLayout(in);
    if (!layout)
        return std::nullopt;
    const auto resource = versionResource(in, *layout);
    if (!resource)
        return std::nullopt;
    const auto [start, size] = *resource;
    // VS_VERSIONINFO: three words, the key "VS_VERSION_INFO" in UTF-16 with its
    // NUL, padding to 32 bits, then VS_FIXEDFILEINFO.
    QByteArray key;
    // The loop covers 15 characters without the literal's NUL, which gives 30 bytes; the NUL added
    // below makes the 32 compared later.
    for (const char c : QByteArrayLiteral("VS_VERSION_INFO"))
        key.append(c).append('\0');
    key.append(2, '\0');
    // Three words and the key take 6 + 32 = 38 bytes, padded to 40.
    const qint64 value = start + 40;
    const auto valueLength = in.u16(start + 2);
    // 16 bytes of the fixed block are enough, since the fields read below end there.
    if (size < 40 + 16 || image.mid(start + 6, 32) != key || !valueLength || *valueLength < 16)
        return std::nullopt;
    const auto signature = in.u32(value), high = in.u32(value + 8), low = in.u32(value + 12);
    if (!signature || *signature != kFixedFileInfoSignature || !high || !low)
        return std::nullopt;
    // Each 32-bit value holds two numbers, the upper half first: 0x00040002 gives 4 and 2.
    return FileVersion{quint16(*high >> 16), quint16(*high & 0xFFFF), quint16(*low >> 16), quint16(*low & 0xFFFF)};
}

std::optional<FileVersion> ReadPeFileVersion(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Reading stops at the size limit. A version block beyond it fails the bounds checks and
    // counts as unreadable.
    return PeFileVersion(file.read(kMaxImageSize));
}

float VersionNumber(const FileVersion &version)
{
    // The minor number becomes the decimals: 4 and 2 give 4.2, 5 and 0 give 5. The last two
    // numbers are left out.
    return QStringLiteral("%1.%2").arg(version[0]).arg(version[1]).toFloat();
}

} // namespace quilvo
