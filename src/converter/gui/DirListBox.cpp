/*
 * Shows a directory as an indented chain of rows from the root down, followed by its
 * subdirectories one step deeper. setPath settles on an existing directory, stores it with native
 * separators, rebuilds the rows through fill and then emits pathChanged, while refresh rebuilds
 * from the stored path without a signal. Rows carry their full path under kPathRole, so opening or
 * reading an entry does not depend on its indented text.
 */
#include "converter/gui/DirListBox.h"
#include "converter/gui/FolderIcons.h"
#include <QDir>

namespace quilvo::converter {
namespace {

constexpr int kPathRole = Qt::UserRole;
const QString kIndent = QStringLiteral("  ");

QString ExistingDirectory(const QString &directory)
{
    QString path = QDir::cleanPath(QDir(directory).absolutePath());
    // Climbs until a directory is found: for "/a/b/c" with only "/a" present it tries c, b, then
    // a. A path that is its own parent has nowhere left to climb, which would otherwise loop
    // forever.
    while (!QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            return QDir::rootPath();
        path = parent;
    }
    return path;
}

QStringList ChainFromRoot(const QString &directory)
{
    QStringList chain;
    QDir dir(directory);
    chain.prepend(dir.absolutePath());
    while (!dir.isRoot() && dir.cdUp())
        chain.prepend(dir.absolutePath());
    return chain;
}

QString ShownName(const QString &directory)
{
    const QDir dir(directory);
    // dirName() is empty for a root, so a root shows its whole path.
    return dir.isRoot() ? QDir::toNativeSeparators(directory) : dir.dirName();
}

} // namespace

DirListBox::DirListBox(QWidget *parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { setPath(item->data(kPathRole).toString()); });
}

void DirListBox::setPath(const QString &directory)
{
    m_path = QDir::toNativeSeparators(ExistingDirectory(directory));
    fill();
    emit pathChanged(m_path);
}

void DirListBox::refresh()
{
    fill();
}

QString DirListBox::highlightedPath() const
{
    const QListWidgetItem *item = currentItem();
    return item ? QDir::toNativeSeparators(item->data(kPathRole).toString()) : m_path;
}

void DirListBox::fill()
{
    clear();
    const QIcon open = OpenFolderIcon();
    const QIcon closed = ClosedFolderIcon();
    const QStringList chain = ChainFromRoot(QDir::fromNativeSeparators(m_path));
    for (int depth = 0; depth < chain.size(); ++depth) {
        auto *item = new QListWidgetItem(open, kIndent.repeated(depth) + ShownName(chain[depth]), this);
        item->setData(kPathRole, chain[depth]);
        // The last pass leaves the highlight on the open directory, also after a refresh.
        setCurrentItem(item);
    }
    const QDir current(chain.last());
    // With the chain "/", "/a" the open row has two blanks and its children four.
    const QString childIndent = kIndent.repeated(chain.size());
    const QFileInfoList children =
        current.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &child : children) {
        auto *item = new QListWidgetItem(closed, childIndent + child.fileName(), this);
        item->setData(kPathRole, child.absoluteFilePath());
    }
}

} // namespace quilvo::converter
