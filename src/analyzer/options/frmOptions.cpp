/*
 * Builds the display options dialog, fills it from the settings and hands the edited values back
 * on OK. The constructor runs the Build methods first, since they create the text boxes and option
 * buttons that FormLoad then fills. On OK, SaveOption collects the widgets' contents into a
 * DisplayOptionValues and leaves the rules and the storing to SaveDisplayOptions. List rows, text
 * boxes and option buttons are matched to their values by index alone, so their order must agree
 * on both sides.
 */
#include "analyzer/options/frmOptions.h"
#include "analyzer/options/DisplayOptions.h"
#include "analyzer/options/OptionsDialogLook.h"
#include "analyzer/state/AnalyzerSettings.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quilvo {

namespace {

// Width and height are in twips, 1440 to the inch: at 96 dpi 5460 x 4575 comes to 364 x 305
// pixels.
constexpr double kDesignWidth = 5460;
constexpr double kDesignHeight = 4575;
// The position of a caption is the lineFeedTp value its button sets, so reordering them changes
// the meaning of stored settings.
constexpr const char *kLineEndCaptions[] = {"CR+LF (Windows)", "LF(UNIX)", "CR(Macintosh)"};
constexpr int kFieldSpacing = 2; // pixels around each item of the field list

} // namespace

frmOptions::frmOptions(AnalyzerSettings &settings, ApplicationState &state, ViewState &view, SettingsStore &store,
                       QWidget *parent)
    : QDialog(parent, kOptionsDialogFlags),
      chkLoad(new QCheckBox(QStringLiteral("起動時、Logﾌｧｲﾙ選択画面を表示する。"), this)),
      FieldSel(new QListWidget(this)), chkIP(new QCheckBox(QStringLiteral("標準ﾌﾟﾗｲﾍﾞｰﾄｱﾄﾞﾚｽ"), this)),
      spnTimeout(new QSpinBox(this)), cmdOK(new QPushButton(QStringLiteral("OK"), this)),
      cmdCancel(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this)), m_settings(settings), m_state(state), m_view(view),
      m_store(store)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("ﾛｸﾞ表示ｵﾌﾟｼｮﾝ"));
    setModal(true);
    chkLoad->setObjectName(QStringLiteral("chkLoad"));
    auto *middle = new QHBoxLayout;
    middle->addWidget(BuildFieldFrame(), 1);
    middle->addWidget(BuildPrivateFrame(), 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(BuildLineEndFrame());
    bottom->addWidget(BuildServerFrame());
    bottom->addStretch();
    bottom->addLayout(BuildButtons());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(chkLoad);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    FormLoad();
    // Connected after the load, so that ticking chkIP there changes no box.
    connect(chkIP, &QCheckBox::clicked, this,
            [this](bool ticked) { txtIP[0]->setText(FirstPatternAfterStandardClick(ticked, txtIP[0]->text())); });
    // A click writes the choice straight into the settings, without waiting for OK, and SaveOption
    // does not pass it on. The index is captured by value because i is gone when the click
    // arrives.
    for (int i = 0; i < int(Option1.size()); ++i)
        connect(Option1[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { m_settings.lineFeedTp = i; });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        SaveOption();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Runs after every frame is in the layout and filled, so that the size hint covers them all.
    FixAndCentre(*this, kDesignWidth, kDesignHeight);
}

QWidget *frmOptions::BuildFieldFrame()
{
    auto *frame = new QGroupBox(QStringLiteral("選択内容"), this);
    frame->setObjectName(QStringLiteral("fraSample1"));
    FieldSel->setObjectName(QStringLiteral("FieldSel"));
    // Row i stands for column i of WwwColumnNames, which FormLoad and SaveOption rely on. Passing
    // FieldSel to the item appends it and gives the list ownership.
    for (const QString &name : WwwColumnNames()) {
        auto *item = new QListWidgetItem(name, FieldSel);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    }
    // Room between the ticks, and every item in view without scrolling.
    FieldSel->setSpacing(kFieldSpacing);
    // Needs the items in place, as the height of row 0 is measured and taken for all. Spacing
    // counts above and below each row: a 16 pixel row takes 16 + 2 * 2 = 20.
    FieldSel->setMinimumHeight(FieldSel->count() * (FieldSel->sizeHintForRow(0) + 2 * kFieldSpacing) +
                               2 * FieldSel->frameWidth());
    auto *column = new QVBoxLayout(frame);
    column->addWidget(BlueLabel(QStringLiteral("表示項目を選択"), frame));
    column->addWidget(FieldSel);
    return frame;
}

QWidget *frmOptions::BuildPrivateFrame()
{
    auto *frame = new QGroupBox(QStringLiteral("ﾌﾟﾗｲﾍﾞｰﾄｱﾄﾞﾚｽ"), this);
    frame->setObjectName(QStringLiteral("Frame"));
    chkIP->setObjectName(QStringLiteral("chkIP"));
    auto *column = new QVBoxLayout(frame);
    column->addWidget(chkIP);
    column->addWidget(BlueLabel(QStringLiteral("他ﾌﾟﾗｲﾍﾞｰﾄｱﾄﾞﾚｽを入力"), frame));
    for (std::size_t i = 0; i < txtIP.size(); ++i) {
        txtIP[i] = new QLineEdit(frame);
        txtIP[i]->setObjectName(QStringLiteral("txtIP%1").arg(i));
        column->addWidget(txtIP[i]);
    }
    column->addStretch();
    return frame;
}

QWidget *frmOptions::BuildLineEndFrame()
{
    auto *frame = new QGroupBox(QStringLiteral("ﾛｸﾞ改行ｺｰﾄﾞ"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    // The layout is created on the frame, which owns it and becomes the buttons' parent. Radio
    // buttons with the same parent exclude each other, so only one line ending can be chosen.
    AddOptionButtons(*new QVBoxLayout(frame), QStringLiteral("Option1"), kLineEndCaptions, Option1);
    return frame;
}

QWidget *frmOptions::BuildServerFrame()
{
    auto *frame = new QGroupBox(QStringLiteral("ｻｰﾊﾞｰ"), this);
    frame->setObjectName(QStringLiteral("fraServer"));
    spnTimeout->setObjectName(QStringLiteral("spnTimeout"));
    // Set before FormLoad gives the box its value: a spin box pulls a value outside its range to
    // the nearest limit, so an out-of-range setting shows as that limit.
    spnTimeout->setRange(kServerTimeoutMin, kServerTimeoutMax);
    spnTimeout->setSuffix(QStringLiteral(" 秒"));
    spnTimeout->setToolTip(QStringLiteral("ｻｰﾊﾞｰが応答しないとき、ｴﾗｰとするまでの時間"));
    auto *column = new QVBoxLayout(frame);
    column->addWidget(BlueLabel(QStringLiteral("応答待ち時間"), frame));
    column->addWidget(spnTimeout);
    column->addStretch();
    return frame;
}

// The returned layout has no parent yet; the caller's addLayout takes ownership. The stretch in
// front pushes the buttons to the bottom.
QLayout *frmOptions::BuildButtons()
{
    auto *column = new QVBoxLayout;
    column->addStretch();
    AddDialogButtons(*column, *cmdOK, *cmdCancel);
    return column;
}

void frmOptions::FormLoad()
{
    const DisplayOptionValues values = LoadDisplayOptions(m_settings, m_view);
    for (int i = 0; i < FieldSel->count(); ++i)
        FieldSel->item(i)->setCheckState(values.fields[std::size_t(i)] ? Qt::Checked : Qt::Unchecked);
    for (std::size_t i = 0; i < txtIP.size(); ++i)
        txtIP[i]->setText(values.patterns[i]);
    chkIP->setChecked(values.standardPrivate);
    chkLoad->setChecked(values.openAtStart);
    // LoadDisplayOptions has already reduced the type to 0..2, which keeps this index inside
    // Option1.
    Option1[std::size_t(values.lineFeedType)]->setChecked(true);
    spnTimeout->setValue(values.serverTimeout);
}

// Leaves lineFeedType and standardPrivate at their defaults, because SaveDisplayOptions reads
// neither: the line ending is already in the settings, and the standard box acts only through the
// text of txtIP[0].
void frmOptions::SaveOption()
{
    DisplayOptionValues values;
    for (int i = 0; i < FieldSel->count(); ++i)
        values.fields[std::size_t(i)] = FieldSel->item(i)->checkState() == Qt::Checked;
    for (std::size_t i = 0; i < txtIP.size(); ++i)
        values.patterns[i] = txtIP[i]->text();
    values.openAtStart = chkLoad->isChecked();
    values.serverTimeout = spnTimeout->value();
    SaveDisplayOptions(values, m_settings, m_state, m_view, m_store);
}

void RunDisplayOptions(QWidget *parent, AnalyzerSettings &settings, ApplicationState &state, ViewState &view,
                       SettingsStore &store)
{
    // Lives on the stack, as exec() returns only when the dialog is closed; each call starts from
    // the current settings.
    frmOptions dialog(settings, state, view, store, parent);
    dialog.exec();
}

} // namespace quilvo
