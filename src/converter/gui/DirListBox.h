#pragma once
// The directory list of the dialogs: the open directory with the directories
// above it (from the root), shown as open folders, and, indented below it,
// its subdirectories. A click highlights an entry; a double click or Enter
// opens it.
#include <QListWidget>

namespace quilvo::converter {

class DirListBox : public QListWidget {
    Q_OBJECT
public:
    explicit DirListBox(QWidget *parent);

    // The open directory (native separators, no trailing separator except at a root).
    QString path() const { return m_path; }
    // The highlighted entry's directory (native separators), else the open one.
    QString highlightedPath() const;
    // Opens directory; one that does not exist opens its nearest existing
    // parent. Emits pathChanged.
    void setPath(const QString &directory);
    // Reads the subdirectories of the open directory again.
    void refresh();

signals:
    void pathChanged(const QString &path);

private:
    void fill();

    QString m_path;
};

} // namespace quilvo::converter
