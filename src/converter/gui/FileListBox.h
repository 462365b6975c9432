#pragma once
// The file list of the dialogs: the normal files of one directory whose names
// match a pattern ("in*.log"; letter case ignored), in name order.
#include <QListWidget>

namespace quilvo::converter {

class FileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBox(QWidget *parent);

    QString path() const { return m_path; }
    QString pattern() const { return m_pattern; }
    void setPath(const QString &directory);
    // "*.*" lists every file, as on Windows, also names without a dot.
    void setPattern(const QString &pattern);
    // The selected names, in list order.
    QStringList selectedFileNames() const;
    // The names listed, in list order.
    QStringList fileNames() const;

private:
    void fill();

    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
};

} // namespace quilvo::converter
