// frmConv's controls, their texts and their places.
#include "converter/gui/LabelLook.h"
#include "converter/gui/LocationEdit.h"
#include "converter/gui/TimeEntryEdit.h"
#include "converter/gui/frmConv.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace quilvo::converter {
namespace {

// Wide enough for the longest caption of the conversion lists.
constexpr int kListWidth = 430;
constexpr int kEntryWidth = 300;

// Shared by the three location frames, so that their browse buttons look and behave alike.
QPushButton *Browse(QWidget *parent)
{
    auto *button = new QPushButton(QStringLiteral("参照"), parent);
    button->setAutoDefault(false);
    return button;
}

} // namespace

// Creates each control as a child of the window or, inside a group box, of that box; Qt then
// deletes them with the window. The two frame builders also arrange the inside of their boxes,
// while the controls outside the boxes get their places in LayOut, which therefore has to run
// after this.
void frmConv::BuildControls()
{
    Label2 = new QLabel(QStringLiteral("ｺﾝﾊﾞｰﾄ内容："), this);
    cmbVer = new QComboBox(this);
    cmbVer->setToolTip(QStringLiteral("convlog.exeのﾊﾞｰｼﾞｮﾝﾀｲﾌﾟ"));
    // The loop variable is a reference to the pointer, so each new list is stored in Combo1
    // itself; a plain pointer would leave the array unset.
    for (QComboBox *&list : Combo1) {
        list = new QComboBox(this);
        list->setMinimumWidth(kListWidth);
    }
    Combo1[0]->setObjectName(QStringLiteral("Combo1_0"));
    Combo1[1]->setObjectName(QStringLiteral("Combo1_1"));
    lbConv = MakeConversionLabel(this);
    BuildLocationFrames();
    BuildTimingFrame();
    Check1 = new QCheckBox(QStringLiteral("Windows起動時に自動起動させる"), this);
    lbMsg = new QLabel(this);
    // Plain text keeps a message containing < or & from being read as markup, which QLabel would
    // otherwise detect by itself.
    lbMsg->setTextFormat(Qt::PlainText);
    Command1 = new QPushButton(QStringLiteral("確定"), this);
    Command1->setToolTip(QStringLiteral("ﾀｽｸﾄﾚｲに常駐"));
    Command2 = new QPushButton(QStringLiteral("終了"), this);
    Command3 = new QPushButton(QStringLiteral("About"), this);
    for (QPushButton *button : {Command1, Command2, Command3})
        button->setAutoDefault(false);
    BuildTrayMenu();
}

// Builds the three boxes that each offer a default place or a specified one. The indices of
// Frame1, lbLog, Option1 and txtLog do not run in step, so the tables below map each pass to its
// controls. Frame1[2], lbLog[2], lbLog[4] and Option1[4] and [5] are left to BuildTimingFrame;
// Option1[6] and [7] stay null, so a loop over Option1 must allow for that.
void frmConv::BuildLocationFrames()
{
    Frame1[0] = new QGroupBox(QStringLiteral("<ﾛｸﾞﾌｧｲﾙの場所>"), this);
    Frame1[1] = new QGroupBox(QStringLiteral("<ｺﾝﾊﾞｰﾄﾛｸﾞﾌｧｲﾙの出力場所>"), this);
    Frame1[3] = new QGroupBox(QStringLiteral("<ConvLog.exeの場所>"), this);
    // Each number is the Option1 index of the default choice; the button for a specified place
    // takes the next index. The pairs are thus 0 and 1, 2 and 3, 8 and 9.
    const std::array<std::pair<int, QString>, 3> defaults{{
        {0, QStringLiteral("IISの設定環境")},
        {2, QStringLiteral("上記ﾛｸﾞﾌｧｲﾙ場所の下層ﾃﾞｨﾚｸﾄﾘ")},
        {8, QStringLiteral("IISのｲﾝｽﾄｰﾙﾃﾞｨﾚｸﾄﾘ内")},
    }};
    const std::array<int, 3> frames{0, 1, 3};
    const std::array<int, 3> labels{0, 1, 3};
    // For i = 2 the pass fills Frame1[3] with Option1[8] and [9], lbLog[3], txtLog[2] and cmd[2].
    for (std::size_t i = 0; i < frames.size(); ++i) {
        QGroupBox *frame = Frame1[frames[i]];
        const auto &[option, caption] = defaults[i];
        // Radio buttons exclude each other among those with the same parent, so the frame as
        // parent gives each box a choice of its own. With the window as parent, a choice in one
        // box would clear the others.
        Option1[option] = new QRadioButton(caption, frame);
        Option1[option + 1] = new QRadioButton(QStringLiteral("場所を指定"), frame);
        lbLog[labels[i]] = Coloured(new QLabel(frame), Qt::blue);
        lbLog[labels[i]]->setTextFormat(Qt::PlainText);
        txtLog[i] = new LocationEdit(frame);
        txtLog[i]->setFixedWidth(kEntryWidth);
        cmd[i] = Browse(frame);
        auto *grid = new QGridLayout(frame);
        grid->addWidget(Option1[option], 0, 0);
        grid->addWidget(lbLog[labels[i]], 0, 1, 1, 2);
        grid->addWidget(Option1[option + 1], 1, 0);
        grid->addWidget(txtLog[i], 1, 1);
        grid->addWidget(cmd[i], 1, 2);
        grid->setColumnStretch(1, 1);
    }
}

void frmConv::BuildTimingFrame()
{
    Frame1[2] = new QGroupBox(QStringLiteral("<ｺﾝﾊﾞｰﾄの実行ﾀｲﾐﾝｸﾞ>"), this);
    QGroupBox *frame = Frame1[2];
    Option1[4] = new QRadioButton(QStringLiteral("自動実行しない"), frame);
    Option1[5] = new QRadioButton(QStringLiteral("ﾛｸﾞ出力の翌日 (IISのﾛｸﾞ設定が毎日の場合)"), frame);
    cmdGo = new QPushButton(QStringLiteral("手動実行"), frame);
    cmdGo->setToolTip(QStringLiteral("指定ﾌｧｲﾙを直接ｺﾝﾊﾞｰﾄ"));
    cmdGo->setAutoDefault(false);
    lbLog[2] = Coloured(new QLabel(frame), Qt::blue);
    lbLog[4] = new QLabel(QStringLiteral("処理時刻："), frame);
    txtGo = new TimeEntryEdit(frame);
    // Twice the width of a full time in the entry's own font, so the field grows with the font
    // instead of cutting the text.
    txtGo->setFixedWidth(txtGo->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) * 2);
    auto *grid = new QGridLayout(frame);
    grid->addWidget(Option1[4], 0, 0);
    grid->addWidget(cmdGo, 0, 1, 1, 2, Qt::AlignRight);
    grid->addWidget(Option1[5], 1, 0, 1, 3);
    // Created without a parent; addLayout below hands it to the grid, which then owns it.
    auto *when = new QHBoxLayout;
    when->addSpacing(20);
    when->addWidget(lbLog[2]);
    when->addStretch();
    when->addWidget(lbLog[4]);
    when->addWidget(txtGo);
    grid->addLayout(when, 2, 0, 1, 3);
    grid->setColumnStretch(0, 1);
}

// The menu belongs to the window and the actions to the menu, so the members only point to them
// and need no deletion.
void frmConv::BuildTrayMenu()
{
    mnuTray = new QMenu(QStringLiteral("ﾀｽｸﾄﾚｲに表示するﾒﾆｭｰ"), this);
    mnuEnv = mnuTray->addAction(QStringLiteral("環境設定(&O)"));
    mnuTray->addSeparator();
    mnuAbout = mnuTray->addAction(QStringLiteral("Quilvo Convert について"));
    mnuTray->addSeparator();
    mnuEnd = mnuTray->addAction(QStringLiteral("Quilvo Convert の終了"));
}

// Expects the controls to be built already, because it only places existing widgets.
void frmConv::LayOut()
{
    auto *layout = new QVBoxLayout(this);
    auto *type = new QGridLayout;
    type->addWidget(Label2, 0, 0);
    type->addWidget(cmbVer, 0, 1);
    // Both lists at one place: only the list of the current version type is shown.
    type->addWidget(Combo1[0], 0, 2);
    type->addWidget(Combo1[1], 0, 2);
    type->addWidget(lbConv, 1, 0, 1, 3);
    type->setColumnStretch(2, 1);
    layout->addLayout(type);
    // Placed by index, so the timing box, Frame1[2], appears third although it is built last.
    for (QGroupBox *frame : Frame1)
        layout->addWidget(frame);
    layout->addWidget(Check1);
    layout->addWidget(lbMsg);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    layout->addLayout(buttons);
    // Ties the window to the layout's size hint: the user cannot resize it, and it adapts when a
    // label's text or a control's visibility changes.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace quilvo::converter
