/*
 * Lets the user choose a start date, an end date and weekdays, or the whole log period, and writes
 * the outcome into the shared ViewState. The constructor builds and connects the controls, then
 * fills them from the selection held in that state, so a reopened dialog starts from what was last
 * applied. A refused run shows its notice and keeps the dialog open; cancelling leaves the state
 * as it was.
 */
#include "analyzer/browse/frmKikan.h"
#include "analyzer/browse/ViewState.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace quilvo {

namespace {

enum class BoxLook { Plain, Bold, Red, Blue };

struct WeekdayBoxText {
    const char *caption;
    BoxLook look;
};

// The position is the index into Check1 and into the WeekdayBoxes values: 0 governs the rest, 1 to
// 7 run from Sunday to Saturday. Reordering would attach captions to the wrong days.
constexpr WeekdayBoxText kWeekdayBoxes[] = {
    {"全曜日", BoxLook::Bold}, {"日", BoxLook::Red},   {"月", BoxLook::Plain}, {"火", BoxLook::Plain},
    {"水", BoxLook::Plain},    {"木", BoxLook::Plain}, {"金", BoxLook::Plain}, {"土", BoxLook::Blue},
};

// The caption's colour only while the box is enabled, so that a disabled
// Sunday or Saturday greys out like the other days.
void ApplyLook(QCheckBox &box, BoxLook look)
{
    if (look == BoxLook::Bold) {
        QFont bold = box.font();
        bold.setBold(true);
        box.setFont(bold);
        return;
    }
    if (look == BoxLook::Plain)
        return;
    QPalette palette = box.palette();
    const QColor colour = look == BoxLook::Red ? QColor(Qt::red) : QColor(Qt::blue);
    palette.setColor(QPalette::Active, QPalette::WindowText, colour);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, colour);
    box.setPalette(palette);
}

// In the order of Command2; Connect wires the actions by the same index.
constexpr const char *kButtonCaptions[] = {"実行（指定期間）", "実行（全期間）", "ｷｬﾝｾﾙ"};

QLabel *NamedLabel(const QString &text, int index, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("Label4%1").arg(index));
    return label;
}

} // namespace

frmKikan::frmKikan(ViewState &view, const LogPeriod &logPeriod, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      lbAllDay(new QLabel(this)), m_view(view), m_logPeriod(logPeriod)
{
    setObjectName(QStringLiteral("frmKikan"));
    setWindowTitle(QStringLiteral("期間指定"));
    setModal(true);
    auto *left = new QVBoxLayout;
    left->addLayout(BuildDateRows());
    left->addLayout(BuildWeekdayRow());
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(BuildButtons());
    // Ties the dialog to its layout's size hint, so it follows the contents and the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Connected before DateSet, so that unticking box 0 there also enables the weekday boxes.
    // m_loaded is still false at that point, which keeps ListChanged from checking lists that are
    // only half filled.
    Connect();
    lbAllDay->setText(LogPeriodLabel(m_logPeriod));
    DateSet();
    m_loaded = true;
    // Comes after DateSet because the lists take their width from the dates in them.
    CentreOnScreen();
}

QGridLayout *frmKikan::BuildDateRows()
{
    lbAllDay->setObjectName(QStringLiteral("lbAllDay"));
    lbAllDay->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lbAllDay->setAlignment(Qt::AlignCenter);
    lbAllDay->setToolTip(QStringLiteral("ログ上の全期間"));
    // Without this the label would not paint the yellow Window colour of its palette.
    lbAllDay->setAutoFillBackground(true);
    QPalette yellow = lbAllDay->palette();
    yellow.setColor(QPalette::Window, Qt::yellow);
    yellow.setColor(QPalette::WindowText, Qt::black);
    lbAllDay->setPalette(yellow);
    QFont bold = lbAllDay->font();
    bold.setBold(true);
    lbAllDay->setFont(bold);

    auto *grid = new QGridLayout;
    grid->addWidget(NamedLabel(QStringLiteral("ログ期間："), 0, this), 0, 0);
    grid->addWidget(lbAllDay, 0, 1, 1, 3);
    grid->addWidget(NamedLabel(QStringLiteral("指定期間："), 1, this), 1, 0);
    for (int i = 0; i < 2; ++i) {
        Combo1[i] = new QComboBox(this);
        Combo1[i]->setObjectName(QStringLiteral("Combo1%1").arg(i));
        Combo1[i]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        Combo1[i]->setMaxVisibleItems(20);
    }
    grid->addWidget(Combo1[0], 1, 1);
    grid->addWidget(NamedLabel(QStringLiteral("～"), 2, this), 1, 2, Qt::AlignCenter);
    grid->addWidget(Combo1[1], 1, 3);
    // The two lists share the width of the period label; "～" stays narrow.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return grid;
}

QLayout *frmKikan::BuildWeekdayRow()
{
    auto *row = new QHBoxLayout;
    for (std::size_t i = 0; i < Check1.size(); ++i) {
        Check1[i] = new QCheckBox(QString::fromUtf8(kWeekdayBoxes[i].caption), this);
        Check1[i]->setObjectName(QStringLiteral("Check1%1").arg(i));
        ApplyLook(*Check1[i], kWeekdayBoxes[i].look);
        Check1[i]->setChecked(true);
        // Matches the ticked state of box 0: while it is ticked, the single days are locked on.
        Check1[i]->setEnabled(i == 0);
        row->addWidget(Check1[i]);
    }
    row->addStretch();
    return row;
}

QLayout *frmKikan::BuildButtons()
{
    auto *column = new QVBoxLayout;
    for (std::size_t i = 0; i < Command2.size(); ++i) {
        Command2[i] = new QPushButton(QString::fromUtf8(kButtonCaptions[i]), this);
        Command2[i]->setObjectName(QStringLiteral("Command2%1").arg(i));
        // Push buttons in a QDialog are auto-default; with that off, Enter in a list does not set
        // off a run.
        Command2[i]->setAutoDefault(false);
        column->addWidget(Command2[i]);
    }
    column->addStretch();
    return column;
}

void frmKikan::Connect()
{
    connect(Check1[0], &QCheckBox::toggled, this, &frmKikan::AllWeekdaysClicked);
    connect(Combo1[0], &QComboBox::currentIndexChanged, this, [this] { ListChanged(PeriodList::Start); });
    connect(Combo1[1], &QComboBox::currentIndexChanged, this, [this] { ListChanged(PeriodList::End); });
    connect(Command2[0], &QPushButton::clicked, this, &frmKikan::RunSpecifiedPeriod);
    connect(Command2[1], &QPushButton::clicked, this, &frmKikan::RunWholePeriod);
    connect(Command2[2], &QPushButton::clicked, this, &QDialog::reject);
}

void frmKikan::CentreOnScreen()
{
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    // The size must be final before rect() is used for centring. A 400 by 200 dialog on a 1920 by
    // 1040 area at the origin moves to (959-199, 519-99), which is (760, 420).
    adjustSize();
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
}

void frmKikan::DateSet()
{
    // Both lists are filled from m_entries in the same order, so a list position is also an index
    // into it; RunSpecifiedPeriod passes the two together.
    m_entries = PeriodDateList(m_logPeriod);
    const PeriodSelection &selection = m_view.PeriodSelection();
    const ListPositions positions = InitialListPositions(selection, int(m_entries.size()));
    for (QComboBox *list : Combo1) {
        list->clear();
        list->addItems(m_entries);
    }
    Combo1[0]->setCurrentIndex(positions.start);
    Combo1[1]->setCurrentIndex(positions.end);
    SetBoxes(InitialWeekdayBoxes(selection));
}

void frmKikan::SetBoxes(const WeekdayBoxes &boxes)
{
    // Box 0 goes first: if it becomes unticked, its signal enables the other boxes, and the loop
    // then gives each its own value.
    for (std::size_t i = 0; i < boxes.size(); ++i)
        Check1[i]->setChecked(boxes[i]);
}

WeekdayBoxes frmKikan::Boxes() const
{
    WeekdayBoxes boxes{};
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i] = Check1[i]->isChecked();
    return boxes;
}

// Unticking box 0 leaves the seven days ticked but enabled, so the user starts from a full week
// and removes days. Ticking it again restores and locks them all.
void frmKikan::AllWeekdaysClicked(bool ticked)
{
    for (std::size_t i = 1; i < Check1.size(); ++i) {
        Check1[i]->setEnabled(!ticked);
        if (ticked)
            Check1[i]->setChecked(true);
    }
}

void frmKikan::ListChanged(PeriodList changed)
{
    if (!m_loaded)
        return;
    const std::optional<ListOrderRefusal> refusal =
        CheckListOrder(changed, Combo1[0]->currentIndex(), Combo1[1]->currentIndex());
    if (!refusal)
        return;
    ShowNotice(refusal->notice);
    // Changing the index runs this handler again, so the corrected position has to pass the check
    // or the notice would appear once more.
    Combo1[changed == PeriodList::Start ? 0 : 1]->setCurrentIndex(refusal->correctedPosition);
}

void frmKikan::RunSpecifiedPeriod()
{
    // The qualifier is needed because the member of the same name hides the free function.
    const PeriodRun run = quilvo::RunSpecifiedPeriod(
        m_view.PeriodSelection(), {Combo1[0]->currentIndex(), Combo1[1]->currentIndex()}, m_entries, Boxes());
    if (run.refusal) {
        ShowNotice(*run.refusal);
        // For this notice the end list is moved to the start: positions 5 and 3 become 5 and 5.
        // Other refusals leave the lists as they are.
        if (*run.refusal == EndBeforeStartNotice())
            Combo1[1]->setCurrentIndex(Combo1[0]->currentIndex());
        return;
    }
    // ApplyPeriod asserts that the run was not refused, so the return above has to come first.
    m_view.ApplyPeriod(run);
    accept();
}

// Neither reads nor stores what the lists and boxes show; changes made in the dialog beforehand
// are dropped.
void frmKikan::RunWholePeriod()
{
    m_view.SetWholePeriod();
    accept();
}

} // namespace quilvo
