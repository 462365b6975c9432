/*
 * Walks the user to a directory through three linked lists and hands back the one chosen. A drive
 * change sets the directory list's path, whose own change signal sets the file list's. m_dirPath
 * starts as the path handed in and is overwritten only on OK, so PickDirectory can return it
 * without looking at the dialog's result.
 */
#include "converter/gui/frmDir.h"
#include "common/Prompt.h"
#include "common/gui/WindowCentre.h"
#include "converter/ConverterPaths.h"
#include "converter/gui/DirListBox.h"
#include "converter/gui/DriveListBox.h"
#include "converter/gui/FileListBox.h"
#include "converter/gui/ToolDialog.h"
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace quilvo::converter {

frmDir::frmDir(const QString &dirPath, const QString &programDir, QWidget *parent)
    : QDialog(parent, kToolDialogFlags), m_dirPath(dirPath)
{
    setObjectName(QStringLiteral("frmDir"));
    setWindowTitle(QStringLiteral("ﾃﾞｨﾚｸﾄﾘ指定"));
    const std::array<QString, 3> labels{QStringLiteral("ﾄﾞﾗｲﾌﾞ選択(&D)"), QStringLiteral("ﾃﾞｨﾚｸﾄﾘ選択(&R)"),
                                        QStringLiteral("ﾌｧｲﾙ一覧(参照)")};
    for (std::size_t i = 0; i < labels.size(); ++i)
        Label1[i] = new QLabel(labels[i], this);
    Drive1 = new DriveListBox(this);
    Dir1 = new DirListBox(this);
    File1 = new FileListBox(this);
    File1->setSelectionMode(QAbstractItemView::NoSelection);
    File1->setFocusPolicy(Qt::NoFocus);
    Label1[0]->setBuddy(Drive1);
    Label1[1]->setBuddy(Dir1);
    const std::array<QString, 3> captions{QStringLiteral("OK"), QStringLiteral("ｷｬﾝｾﾙ"),
                                          QStringLiteral("ﾃﾞｨﾚｸﾄﾘ作成")};
    for (std::size_t i = 0; i < captions.size(); ++i) {
        cmd[i] = new QPushButton(captions[i], this);
        // Buttons in a dialog are auto-default unless told otherwise, and the focused one would
        // then take Enter; this way Enter stays with OK.
        cmd[i]->setAutoDefault(false);
    }
    cmd[0]->setDefault(true);

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1[0], 0, 0);
    grid->addWidget(Drive1, 1, 0);
    grid->addWidget(Label1[1], 2, 0);
    // Dir1 covers rows 3 to 5 and File1 rows 1 to 5, so the height of row 5 goes to the lists and
    // the buttons in rows 0 to 2 stay together.
    grid->addWidget(Dir1, 3, 0, 3, 1);
    grid->addWidget(Label1[2], 0, 1);
    grid->addWidget(File1, 1, 1, 5, 1);
    for (std::size_t i = 0; i < cmd.size(); ++i)
        grid->addWidget(cmd[i], int(i), 2);
    grid->setRowStretch(5, 1);
    grid->setColumnMinimumWidth(0, 220);
    grid->setColumnMinimumWidth(1, 180);
    grid->setRowMinimumHeight(5, 160);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(Drive1, &DriveListBox::driveChanged, Dir1, &DirListBox::setPath);
    connect(Dir1, &DirListBox::pathChanged, File1, &FileListBox::setPath);
    connect(cmd[0], &QPushButton::clicked, this, &frmDir::Choose);
    connect(cmd[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(cmd[2], &QPushButton::clicked, this, &frmDir::MakeNewDirectory);

    // Done after the connections, so that a path change made here reaches the file list too. Dir1
    // comes last: a drive change sets its path as well, and the start directory has to win.
    const QString start = m_dirPath.isEmpty() ? programDir : m_dirPath;
    Drive1->setDriveOf(start);
    Dir1->setPath(start);
    CentreOnOwner(*this);
}

void frmDir::Choose()
{
    // What the user sees highlighted, even when only clicked once.
    m_dirPath = Dir1->highlightedPath();
    accept();
}

void frmDir::MakeNewDirectory()
{
    // No answer or an empty name creates nothing. The new directory goes below Dir1's path(), not
    // below the highlighted entry that Choose takes.
    const std::optional<QString> name = prompt().input(QStringLiteral("ﾃﾞｨﾚｸﾄﾘ作成"),
                                                       QStringLiteral("新たに作成するﾃﾞｨﾚｸﾄﾘ名を入力"), QString());
    if (name && !name->isEmpty())
        MakeDirectory(WithTrailingSeparator(Dir1->path()) + *name); // a failure is reported there
    Dir1->refresh();
}

QString PickDirectory(const QString &dirPath, const QString &programDir, QWidget *owner)
{
    frmDir dialog(dirPath, programDir, owner);
    dialog.exec();
    return dialog.dirPath();
}

} // namespace quilvo::converter
