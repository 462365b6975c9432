#pragma once
// The bytes of a log file as its lines hold them: a gzip-compressed log (as
// rotated logs often are, known by its first two bytes, whatever its name)
// is read through zlib, any other file as it is.
#include <QFile>
#include <QString>
#include <memory>

namespace quilvo {

class LogFileBytes {
public:
    // Opens path for reading. Throws StepError when it cannot be opened.
    explicit LogFileBytes(const QString &path);
    ~LogFileBytes();
    LogFileBytes(const LogFileBytes &) = delete;
    LogFileBytes &operator=(const LogFileBytes &) = delete;

    // Up to size bytes of the content into data; 0 at its end. Throws StepError
    // on a read error or a damaged compressed stream.
    qint64 read(char *data, qint64 size);
    // Passes over the next count bytes of the content (fewer at its end); returns how many.
    qint64 skip(qint64 count);

    bool compressed() const { return m_inflate != nullptr; }
    // The file's own length in bytes when it was opened (compressed, for a gzip file).
    qint64 fileLength() const { return m_fileLength; }
    // The file's bytes read so far: the progress through a compressed file.
    qint64 filePosition() const { return m_file.pos(); }

private:
    struct Inflate;
    qint64 readFile(char *data, qint64 size);
    qint64 inflate(char *data, qint64 size);

    QString m_path;
    QFile m_file;
    qint64 m_fileLength = 0;
    std::unique_ptr<Inflate> m_inflate;
};

} // namespace quilvo
