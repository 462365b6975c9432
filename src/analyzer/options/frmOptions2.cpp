/*
 * Lets the user edit the tally options in a modal dialog built from four frames. FormLoad spreads
 * the loaded values over the widgets, and OK reads them back, first for the check and then for the
 * save. The index of a box or option button carries its meaning: it selects the home-page group,
 * the data target or the exclusion mode. The option signals are connected between building and
 * loading, because loading relies on them to set the state of Text2.
 */
#include "analyzer/options/frmOptions2.h"
#include "analyzer/options/OptionsDialogLook.h"
#include "common/General.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quilvo {

namespace {

constexpr double kDesignWidth = 4500;
constexpr double kDesignHeight = 6345;
constexpr int kTypedExtensions = 2; // the exclusion option that uses Text2
constexpr const char *kTargetCaptions[] = {"ﾎｰﾑﾍﾟｰｼﾞ集計対象以外", "すべてを対象"};
// Listed in the order of the stored mode, 0 to 3; CheckedIndex turns the position back into that
// number.
constexpr const char *kExclusionCaptions[] = {"無し（全て読込) ←推奨", "画像ﾌｧｲﾙ(gif, jpg, jpeg, png, bmp)",
                                              "拡張子指定、ｶﾝﾏ(,)で複数可。", "「ﾎｰﾑﾍﾟｰｼﾞ集計対象」以外の全て"};

// Gives the first checked button's position, or 0 when none is checked, which is also the first
// option. The buttons must have been built, since null pointers are not tested.
template <std::size_t N> int CheckedIndex(const std::array<QRadioButton *, N> &buttons)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (buttons[i]->isChecked())
            return int(i);
    }
    return 0;
}

} // namespace

frmOptions2::frmOptions2(AnalyzerSettings &settings, ApplicationState &state, SettingsStore &store, QWidget *parent)
    : QDialog(parent, kOptionsDialogFlags), Text1(new QLineEdit(this)), Text2(new QLineEdit(this)),
      cmdOK(new QPushButton(QStringLiteral("OK"), this)), cmdCancel(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this)),
      m_settings(settings), m_state(state), m_store(store)
{
    setObjectName(QStringLiteral("frmOptions2"));
    setWindowTitle(QStringLiteral("ﾛｸﾞ集計ｵﾌﾟｼｮﾝ"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(BuildDefaultFrame());
    layout->addWidget(BuildHomePageFrame());
    layout->addLayout(BuildTargetRow());
    layout->addWidget(BuildExclusionFrame());
    layout->addStretch();
    // Runs after the frames have filled Option2. The slot looks at the typed-extensions button
    // instead of the signal's argument, so it gives the right state whichever of the four buttons
    // toggled.
    for (QRadioButton *option : Option2)
        connect(option, &QRadioButton::toggled, this,
                [this] { Text2->setEnabled(Option2[kTypedExtensions]->isChecked()); });
    connect(cmdOK, &QPushButton::clicked, this, &frmOptions2::OkClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    FormLoad();
    FixAndCentre(*this, kDesignWidth, kDesignHeight);
}

QWidget *frmOptions2::BuildDefaultFrame()
{
    auto *frame = new QGroupBox(QStringLiteral("ﾒｲﾝﾎｰﾑﾍﾟｰｼﾞ（ﾃﾞﾌｫﾙﾄﾄﾞｷｭﾒﾝﾄ）"), this);
    frame->setObjectName(QStringLiteral("Frame3"));
    auto *row = new QHBoxLayout(frame);
    for (std::size_t i = 0; i < txtDef.size(); ++i) {
        txtDef[i] = new QLineEdit(frame);
        txtDef[i]->setObjectName(QStringLiteral("txtDef%1").arg(i));
        row->addWidget(txtDef[i]);
    }
    return frame;
}

QWidget *frmOptions2::BuildHomePageFrame()
{
    auto *frame = new QGroupBox(QStringLiteral("ﾎｰﾑﾍﾟｰｼﾞ集計対象"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *grid = new QGridLayout(frame);
    // Box i goes to row i / 3 and column i % 3, so box 4 lands in row 1, column 1. The six boxes
    // fill rows 0 and 1; the hint and the free text have the fixed rows 2 and 3, which a seventh
    // box would run into.
    constexpr int kBoxesPerRow = 3;
    for (int i = 0; i < kHomePageGroupCount; ++i) {
        QCheckBox *&box = Check1[std::size_t(i)];
        // The caption is the group's own extension list, the same text HomePageList stores for a
        // ticked box.
        box = new QCheckBox(HomePageGroups()[std::size_t(i)], frame);
        box->setObjectName(QStringLiteral("Check1%1").arg(i));
        grid->addWidget(box, i / kBoxesPerRow, i % kBoxesPerRow);
    }
    grid->addWidget(BlueLabel(QStringLiteral("上記以外の拡張子を指定、ｶﾝﾏ(,)で複数可。"), frame), 2, 0, 1,
                    kBoxesPerRow);
    auto *other = new QHBoxLayout;
    other->addWidget(new QLabel(QStringLiteral("他"), frame));
    Text1->setObjectName(QStringLiteral("Text1"));
    other->addWidget(Text1, 1);
    grid->addLayout(other, 3, 0, 1, kBoxesPerRow);
    return frame;
}

QLayout *frmOptions2::BuildTargetRow()
{
    auto *frame = new QGroupBox(QStringLiteral("ﾃﾞｰﾀ集計対象"), this);
    frame->setObjectName(QStringLiteral("Frame2"));
    AddOptionButtons(*new QVBoxLayout(frame), QStringLiteral("Option1"), kTargetCaptions, Option1);
    auto *buttons = new QVBoxLayout;
    AddDialogButtons(*buttons, *cmdOK, *cmdCancel);
    buttons->addStretch();
    auto *row = new QHBoxLayout;
    row->addWidget(frame, 1);
    row->addLayout(buttons);
    return row;
}

QWidget *frmOptions2::BuildExclusionFrame()
{
    auto *frame = new QGroupBox(QStringLiteral("ログ読込対象外を指定"), this);
    frame->setObjectName(QStringLiteral("Frame4"));
    auto *column = new QVBoxLayout(frame);
    AddOptionButtons(*column, QStringLiteral("Option2"), kExclusionCaptions, Option2);
    Text2->setObjectName(QStringLiteral("Text2"));
    // Position 3 comes right after buttons 0, 1 and 2.
    column->insertWidget(kTypedExtensions + 1, Text2); // under its option
    return frame;
}

void frmOptions2::FormLoad()
{
    // Both option numbers are usable as indexes, because LoadTallyOptions turns stored values
    // outside their range into 0.
    const TallyOptionValues values = LoadTallyOptions(m_settings);
    txtDef[0]->setText(values.defaultDocument0);
    txtDef[1]->setText(values.defaultDocument1);
    ShowHomePages(values.homePages);
    // Selecting the option sets Text2's enabled state through its toggled signal.
    Option2[std::size_t(values.exclusionMode)]->setChecked(true);
    Text2->setText(values.excludedTypes);
    Option1[std::size_t(values.dataTarget)]->setChecked(true);
}

void frmOptions2::ShowHomePages(const HomePageChoice &choice)
{
    for (std::size_t i = 0; i < Check1.size(); ++i)
        Check1[i]->setChecked(choice.groups[i]);
    Text1->setText(choice.others);
}

HomePageChoice frmOptions2::Choice() const
{
    HomePageChoice choice;
    for (std::size_t i = 0; i < Check1.size(); ++i)
        choice.groups[i] = Check1[i]->isChecked();
    // Passed on as typed: chkopt ignores outer blanks and HomePageList strips the outer commas.
    choice.others = Text1->text();
    return choice;
}

void frmOptions2::OkClicked()
{
    // Nothing has been written yet, so a refusal leaves the settings and the open dialog as they
    // are. With no box ticked, a Text1 of two blanks is refused too.
    if (!chkopt(Choice())) {
        ShowMsg(QStringLiteral("注意"), QStringLiteral("ﾎｰﾑﾍﾟｰｼﾞ集計対象を必ずﾁｪｯｸして下さい．"), 10);
        return;
    }
    SaveOption();
    accept();
}

void frmOptions2::SaveOption()
{
    TallyOptionValues values;
    values.homePages = Choice();
    values.dataTarget = Option1[0]->isChecked() ? DataTallyTarget::NotHomePages : DataTallyTarget::Everything;
    values.defaultDocument0 = txtDef[0]->text();
    values.defaultDocument1 = txtDef[1]->text();
    values.exclusionMode = CheckedIndex(Option2);
    // Taken even while Text2 is disabled, so the typed list survives a change to another mode.
    values.excludedTypes = Text2->text();
    SaveTallyOptions(values, m_settings, m_state, m_store);
}

void RunTallyOptions(QWidget *parent, AnalyzerSettings &settings, ApplicationState &state, SettingsStore &store)
{
    frmOptions2 dialog(settings, state, store, parent);
    dialog.exec();
}

} // namespace quilvo
