/*
 * Gives out a log's content as one forward stream, inflated when the file begins with the gzip
 * mark and unchanged otherwise. The constructor settles this once, and read and skip then branch
 * on whether m_inflate is set. Compressed bytes go from readFile into the input buffer of Inflate
 * and through zlib into the caller's buffer; input left over stays in the z_stream for the next
 * call.
 */
#include "analyzer/import/LogFileBytes.h"
#include "common/ErrorReport.h"
#include <vector>
#include <zlib.h>

namespace quilvo {

namespace {
constexpr qint64 kCompressedBlock = 256 * 1024;
// The gzip header's first two bytes.
constexpr unsigned char kGzipMagic[2] = {0x1f, 0x8b};
} // namespace

struct LogFileBytes::Inflate {
    z_stream stream{};
    std::vector<unsigned char> input = std::vector<unsigned char>(kCompressedBlock);
    bool fileEnded = false;
    bool inMember = false; // inside a gzip member that has not ended yet
    // Also runs when inflateInit2 failed and the constructor threw; the zeroed stream then makes
    // inflateEnd return an error code and do nothing else.
    ~Inflate() { inflateEnd(&stream); }
};

LogFileBytes::LogFileBytes(const QString &path) : m_path(path), m_file(path)
{
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw StepError(QStringLiteral("cannot open %1: %2").arg(path, m_file.errorString()), FileErrorNumber(m_file));
    m_fileLength = m_file.size();
    unsigned char magic[2] = {0, 0};
    const qint64 got = readFile(reinterpret_cast<char *>(magic), 2);
    if (got == 2 && magic[0] == kGzipMagic[0] && magic[1] == kGzipMagic[1]) {
        m_inflate = std::make_unique<Inflate>();
        // 16 + MAX_WBITS: a gzip wrapper; members one after another are read as one stream.
        if (inflateInit2(&m_inflate->stream, 16 + MAX_WBITS) != Z_OK)
            throw StepError(QStringLiteral("cannot read %1: zlib cannot start").arg(path));
    }
    // The two bytes read for the test belong to the stream, so reading starts over at 0.
    m_file.seek(0);
}

// Defined here because unique_ptr needs the complete Inflate to delete it.
LogFileBytes::~LogFileBytes() = default;

qint64 LogFileBytes::readFile(char *data, qint64 size)
{
    const qint64 got = m_file.read(data, size);
    if (got < 0)
        throw StepError(QStringLiteral("cannot read %1: %2").arg(m_path, m_file.errorString()),
                        FileErrorNumber(m_file));
    return got;
}

qint64 LogFileBytes::read(char *data, qint64 size)
{
    return m_inflate ? inflate(data, size) : readFile(data, size);
}

qint64 LogFileBytes::inflate(char *data, qint64 size)
{
    z_stream &stream = m_inflate->stream;
    stream.next_out = reinterpret_cast<unsigned char *>(data);
    stream.avail_out = static_cast<uInt>(size);
    // Goes on until at least one byte has come out, because a return of 0 means the end of the
    // content. A round can yield none, as when zlib has taken in only header bytes.
    while (stream.avail_out == static_cast<uInt>(size)) {
        if (stream.avail_in == 0 && !m_inflate->fileEnded) {
            const qint64 got = readFile(reinterpret_cast<char *>(m_inflate->input.data()), kCompressedBlock);
            m_inflate->fileEnded = got == 0;
            stream.next_in = m_inflate->input.data();
            stream.avail_in = static_cast<uInt>(got);
        }
        if (stream.avail_in == 0 && m_inflate->fileEnded) {
            // A file cut short (still being compressed, or copied halfway) must not give its last bytes as a line.
            if (m_inflate->inMember)
                throw StepError(QStringLiteral("cannot read %1: its gzip data ends before their end").arg(m_path));
            break;
        }
        // Set only when input is at hand, so a file that ends right after a complete member leaves
        // it false and ends normally.
        m_inflate->inMember = true;
        // Z_BUF_ERROR only says that no progress was possible this round; the loop then fetches
        // more input.
        const int rc = ::inflate(&stream, Z_NO_FLUSH);
        if (rc == Z_STREAM_END) {
            m_inflate->inMember = false;
            // Another member may follow (gzip files joined with cat).
            if (inflateReset(&stream) != Z_OK)
                throw StepError(QStringLiteral("cannot read %1: zlib cannot go on").arg(m_path));
        } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
            throw StepError(QStringLiteral("cannot read %1: damaged gzip data (%2)")
                                .arg(m_path, QString::fromLatin1(stream.msg ? stream.msg : "zlib error")));
        }
    }
    return size - static_cast<qint64>(stream.avail_out);
}

qint64 LogFileBytes::skip(qint64 count)
{
    if (!m_inflate) {
        // In a file of 100 bytes, a count of 50 from position 80 moves to 100 and returns 20.
        const qint64 target = std::min(m_file.pos() + count, m_fileLength);
        const qint64 from = m_file.pos();
        m_file.seek(target);
        return target - from;
    }
    // Deflate data cannot be entered midway, so the bytes passed over are inflated into a scratch
    // buffer of at most 1 MiB and dropped.
    std::vector<char> scratch(static_cast<std::size_t>(std::min<qint64>(count, 1 << 20)));
    qint64 done = 0;
    while (done < count) {
        const qint64 got = inflate(scratch.data(), std::min<qint64>(count - done, qint64(scratch.size())));
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

} // namespace quilvo
