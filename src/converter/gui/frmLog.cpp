/*
 * Runs a manual conversion from a modal dialog, using a conversion type that is not written back
 * to the settings. Choosing a conversion type selects the matching file type, which in turn sets
 * the file list's pattern and decides whether converting all files is offered. Drive, directory
 * and file lists follow one another through signals. Run gathers the inputs from these controls,
 * converts them and closes the dialog; m_running blocks closing in the meantime.
 */
#include "converter/gui/frmLog.h"
#include "converter/gui/DirListBox.h"
#include "converter/gui/LabelLook.h"
#include "converter/gui/DriveListBox.h"
#include "converter/gui/FileListBox.h"
#include "converter/ManualConversion.h"
#include "converter/gui/ToolDialog.h"
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace quilvo::converter {

// The handlers are connected before the lists are filled, because the filling itself sets the
// first texts, pattern and button states. Combo1 is filled before cmbTp, since TypeChosen selects
// an entry in Combo1 and that has no effect on an empty list.
frmLog::frmLog(VerType verType, const ConverterSettings &settings, const ConvlogSetup &setup, QWidget *parent)
    : QDialog(parent, kToolDialogFlags), m_verType(verType), m_convLocate(settings.convLocate), m_setup(setup)
{
    setObjectName(QStringLiteral("frmLog"));
    setWindowTitle(QStringLiteral("ﾛｸﾞﾌｧｲﾙをｺﾝﾊﾞｰﾄ"));
    BuildControls();
    LayOut();
    connect(Combo1, &QComboBox::currentIndexChanged, this, &frmLog::FileTypeChosen);
    connect(cmbTp, &QComboBox::currentIndexChanged, this, &frmLog::TypeChosen);
    // Choosing 全て unchecks this button and so disables the file list, whose selection does not
    // matter then.
    connect(Option1[0], &QRadioButton::toggled, File1, &QWidget::setEnabled);
    connect(Drive1, &DriveListBox::driveChanged, Dir1, &DirListBox::setPath);
    connect(Dir1, &DirListBox::pathChanged, File1, &FileListBox::setPath);
    connect(cmd[0], &QPushButton::clicked, this, &frmLog::Run);
    connect(cmd[1], &QPushButton::clicked, this, &frmLog::reject);

    // Each selection below runs its handler, as a user's choice would.
    Combo1->addItems(ManualFileTypeCaptions());
    cmbTp->addItems(ConversionCaptions(verType));
    // A stored type unknown to this version type leaves the box without a selection instead of
    // showing a wrong one.
    cmbTp->setCurrentIndex(FindConversionType(verType, settings.convTyp) ? settings.convTyp : -1);
    lbTyp->setText(VerTypeHeading(verType));
    Option1[0]->setChecked(true);
    // The directory follows the drive, because a drive change is passed on to Dir1 and would
    // override a path set before it.
    Drive1->setDriveOf(settings.logLocate);
    Dir1->setPath(settings.logLocate);
}

void frmLog::BuildControls()
{
    const std::array<QString, 4> labels{QStringLiteral("ﾄﾞﾗｲﾌﾞ選択(&D)"), QStringLiteral("ﾃﾞｨﾚｸﾄﾘ選択(&R)"),
                                        QStringLiteral("ﾌｧｲﾙ選択(&F)"), QStringLiteral("ｺﾝﾊﾞｰﾄ内容：")};
    for (std::size_t i = 0; i < labels.size(); ++i)
        Label1[i] = new QLabel(labels[i], this);
    lbTyp = Coloured(new QLabel(this), Qt::blue);
    cmbTp = new QComboBox(this);
    lbConv = MakeConversionLabel(this);
    Drive1 = new DriveListBox(this);
    Dir1 = new DirListBox(this);
    Combo1 = new QComboBox(this);
    File1 = new FileListBox(this);
    File1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    File1->setToolTip(QStringLiteral("複数選択可"));
    Label1[0]->setBuddy(Drive1);
    Label1[1]->setBuddy(Dir1);
    Label1[2]->setBuddy(Combo1);
    Option1 = {new QRadioButton(QStringLiteral("個別選択"), this), new QRadioButton(QStringLiteral("全て"), this)};
    cmd = {new QPushButton(QStringLiteral("実行"), this), new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this)};
    // No button is a default here, so Enter in one of the lists cannot start a conversion by
    // accident.
    for (QPushButton *button : cmd)
        button->setAutoDefault(false);
    Label2 = Coloured(new QLabel(QStringLiteral("※個別選択の場合、Shiftｷｰ、Ctrlｷｰを使い複数選択可"), this), Qt::blue);
}

void frmLog::LayOut()
{
    auto *grid = new QGridLayout(this);
    auto *type = new QHBoxLayout;
    type->addWidget(Label1[3]);
    type->addWidget(lbTyp);
    type->addWidget(cmbTp, 1);
    grid->addLayout(type, 0, 0, 1, 3);
    grid->addWidget(lbConv, 1, 0, 1, 3);
    grid->addWidget(Label1[0], 2, 0);
    grid->addWidget(Drive1, 3, 0);
    grid->addWidget(Label1[1], 4, 0);
    grid->addWidget(Dir1, 5, 0, 3, 1);
    grid->addWidget(Label1[2], 2, 1);
    grid->addWidget(Combo1, 3, 1);
    grid->addWidget(File1, 4, 1, 4, 1);
    auto *scope = new QVBoxLayout;
    scope->addWidget(Option1[0]);
    scope->addWidget(Option1[1]);
    grid->addLayout(scope, 3, 2, 2, 1, Qt::AlignTop);
    grid->addWidget(cmd[0], 5, 2, Qt::AlignTop);
    grid->addWidget(cmd[1], 6, 2, Qt::AlignTop);
    grid->addWidget(Label2, 8, 0, 1, 3);
    grid->setRowStretch(7, 1);
    grid->setColumnMinimumWidth(0, 220);
    grid->setColumnMinimumWidth(1, 220);
    grid->setRowMinimumHeight(7, 120);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

// The file type is only preselected; the user may pick another in Combo1 afterwards. The
// enumerator's value serves as the list index, so the captions must keep the order of
// ManualFileType.
void frmLog::TypeChosen(int index)
{
    lbConv->setText(ConversionLabelText(m_verType, index));
    Combo1->setCurrentIndex(int(ManualFileTypeFor(m_verType, index)));
}

// The reverse cast of TypeChosen turns the list index back into a ManualFileType. If 全て is checked
// and the new type does not allow it, 個別選択 is checked first, which also enables the file list
// again; disabling both buttons alone would leave 全て in force with no way to change it.
void frmLog::FileTypeChosen(int index)
{
    const auto type = ManualFileType(index);
    File1->setPattern(ManualPattern(type));
    if (!AllowsAllFiles(type))
        Option1[0]->setChecked(true);
    Option1[0]->setEnabled(AllowsAllFiles(type));
    Option1[1]->setEnabled(AllowsAllFiles(type));
}

// Takes the conversion type from cmbTp, not from the stored settings, while the output directory
// is the one copied at construction.
void frmLog::Run()
{
    const ManualScope scope = Option1[1]->isChecked() ? ManualScope::All : ManualScope::Selected;
    const std::optional<QStringList> inputs =
        ManualInputs(Dir1->path(), scope, ManualFileType(Combo1->currentIndex()), File1->selectedFileNames());
    if (!inputs)
        return; // refused with a message; the choices stay
    // The window stays alive while convlog runs; a second start or a close
    // would interleave runs over the same files.
    m_running = true;
    cmd[0]->setEnabled(false);
    cmd[1]->setEnabled(false);
    RunManualConversion(m_verType, m_setup, cmbTp->currentIndex(), m_convLocate, *inputs);
    m_running = false;
    accept();
}

// The cancel button, Esc and the close box all end up here, so one test of m_running covers every
// one of them. Disabling the buttons in Run would not stop Esc or the close box.
void frmLog::reject()
{
    if (!m_running)
        QDialog::reject();
}

// Returns only after the dialog has closed, so owner and the referenced arguments need to last
// just for this call.
void RunManualDialog(VerType verType, const ConverterSettings &settings, const ConvlogSetup &setup, QWidget *owner)
{
    frmLog dialog(verType, settings, setup, owner);
    dialog.exec();
}

} // namespace quilvo::converter
