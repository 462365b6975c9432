#pragma once
// A CSV file being written in the system's own form: code page 932, CR LF
// line ends, fields joined by "," and RFC 4180 quoted only where they hold a
// comma, a double quote or a line break (so an ordinary file is the plain
// joined text). The file is written under a temporary name beside the target
// and renamed over it by commit(); until then the target stays as it was, and
// an object destroyed without commit() removes its temporary file, so a failed
// or abandoned write never leaves a file that looks complete.
#include <QHash>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <string>

namespace quilvo {

class CsvTextFile {
public:
    // Creates the temporary file beside path. Throws StepError (file_error
    // numbers) when path is a file marked read-only or the directory cannot
    // take it.
    explicit CsvTextFile(const QString &path);
    CsvTextFile(const CsvTextFile &) = delete;
    CsvTextFile &operator=(const CsvTextFile &) = delete;

    // One line of fields. Buffered; throws StepError when a write fails
    // (file_error::kDiskFull for a full disk or a file-size limit).
    void writeLine(const QStringList &fields);
    // Writes what is buffered and renames the file over the target. Throws
    // StepError; the temporary file is then gone and the target unchanged.
    void commit();

    const QString &path() const { return m_path; }

private:
    void appendField(const QString &text);
    QByteArray cp932Bytes(const QString &text);
    void flushBuffer();
    [[noreturn]] void throwWriteError(int systemError);

    QString m_path;
    QSaveFile m_file;
    std::string m_buffer;
    std::string m_ascii; // the field being appended, when it is ASCII
    QHash<QString, QByteArray> m_converted; // recent texts beyond ASCII and their bytes
};

} // namespace quilvo
