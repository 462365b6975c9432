/*
 * Lists the files of one directory that match a pattern. Both setters store their value and refill
 * at once, so setting path and pattern reads the directory twice and drops the selection.
 */
#include "converter/gui/FileListBox.h"
#include <QDir>

namespace quilvo::converter {

FileListBox::FileListBox(QWidget *parent) : QListWidget(parent) {}

void FileListBox::setPath(const QString &directory)
{
    m_path = directory;
    fill();
}

void FileListBox::setPattern(const QString &pattern)
{
    m_pattern = pattern;
    fill();
}

QStringList FileListBox::selectedFileNames() const
{
    // Walking the rows gives list order, which selectedItems doesn't promise.
    QStringList names;
    for (int row = 0; row < count(); ++row) {
        if (item(row)->isSelected())
            names.append(item(row)->text());
    }
    return names;
}

QStringList FileListBox::fileNames() const
{
    QStringList names;
    for (int row = 0; row < count(); ++row)
        names.append(item(row)->text());
    return names;
}

void FileListBox::fill()
{
    clear();
    // QDir takes an empty path as the current directory, so the list stays empty instead.
    if (m_path.isEmpty())
        return;
    const QString filter = m_pattern == QLatin1String("*.*") ? QStringLiteral("*") : m_pattern;
    // Without QDir::CaseSensitive the name filter ignores letter case, as the
    // Windows file lists do.
    addItems(QDir(QDir::fromNativeSeparators(m_path))
                 .entryList({filter}, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

} // namespace quilvo::converter
