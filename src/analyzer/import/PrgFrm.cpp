#include "analyzer/import/PrgFrm.h"
#include "analyzer/import/ImportTexts.h"
#include "common/gui/WindowCentre.h"
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace quilvo {
namespace {
constexpr int kWidth = 460; // pixels; the height follows the contents
const QString kReading = QStringLiteral(" 読込中......");
// The widest count Label1 keeps room for after the path.
const QString kWidestCount = QStringLiteral("(99999999)");

// The busy pointer is the application's override cursor; without one
// (no import running) the dialog leaves the pointer alone.
void SetPointer(Qt::CursorShape shape)
{
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(shape);
}
} // namespace

// The window flags ask for a title bar without a close button. The widgets have the dialog as
// parent and are deleted with it.
PrgFrm::PrgFrm(QWidget *owner)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      Label1(new QLabel(QStringLiteral("ﾃﾞｰﾀ取込み中..................."), this)),
      Label2(new QLabel(QStringLiteral("読込ﾃﾞｰﾀ数"), this)), PrgBar(new QProgressBar(this)),
      Command1(new QPushButton(QStringLiteral("中止"), this)), m_owner(owner)
{
    setObjectName(QStringLiteral("PrgFrm"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    PrgBar->setObjectName(QStringLiteral("PrgBar"));
    Command1->setObjectName(QStringLiteral("Command1"));
    setWindowTitle(QStringLiteral("Logﾃﾞｰﾀ読込中"));
    // Blocks the other windows, so the main window cannot be closed under the import.
    setWindowModality(Qt::ApplicationModal);

    // A long path must not widen the fixed dialog; it is elided instead.
    Label1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    PrgBar->setRange(0, 100);
    PrgBar->setValue(0);
    PrgBar->setTextVisible(false);
    // Qt makes buttons in a dialog auto-default; turned off so that Enter does not pick the cancel
    // button by itself.
    Command1->setAutoDefault(false);
    Command1->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, &PrgFrm::OnCommand1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label2);
    layout->addWidget(Label1);
    layout->addWidget(PrgBar);
    layout->addLayout(buttons);
    setFixedSize(kWidth, layout->sizeHint().height());
    // Lays the widgets out now, since ShowFile measures Label1's width.
    layout->activate();
}

void PrgFrm::ShowCentred()
{
    Label2->setText(QStringLiteral("読込ﾌｧｲﾙ数"));
    if (m_owner) {
        winId();
        if (QWindow *ownerWindow = m_owner->window()->windowHandle())
            windowHandle()->setTransientParent(ownerWindow);
        move(OwnerCentre(*m_owner) - QPoint(width() / 2, height() / 2));
    }
    show();
}

void PrgFrm::StartFile(int counter, int count, const QString &path)
{
    ShowFile(QStringLiteral("Logﾃﾞｰﾀ読込中"), counter, count, path);
    // The bar counts percent of one file here, so each file starts again at 0. StartMergeFile has
    // no such reset because its bar counts files.
    PrgBar->setValue(0);
}

void PrgFrm::ShowMergeStart(int count)
{
    setWindowTitle(QStringLiteral("mdbﾃﾞｰﾀ読込中"));
    // Replaces the 0 to 100 range that ShowProgress works with. Qt shows a range of 0 to 0 as a
    // busy indicator.
    PrgBar->setRange(0, count);
    PrgBar->setValue(0);
}

void PrgFrm::StartMergeFile(int counter, int count, const QString &path)
{
    ShowFile(QStringLiteral("mdbﾃﾞｰﾀ読込中"), counter, count, path);
}

void PrgFrm::ShowFilesDone(int counter)
{
    // QProgressBar ignores values outside its range, so counter must not exceed the count given to
    // ShowMergeStart.
    PrgBar->setValue(counter);
}

void PrgFrm::ShowFile(const QString &captionStem, int counter, int count, const QString &path)
{
    const QString counterText = CountText(counter) + QStringLiteral("／") + CountText(count);
    setWindowTitle(captionStem + QStringLiteral(".... (") + counterText + QLatin1Char(')'));
    Label2->setText(QStringLiteral("読込ﾌｧｲﾙ数　") + counterText);
    m_path = path;
    const QFontMetrics metrics = Label1->fontMetrics();
    // Room for the fixed text and the widest count is set aside first: a label 440 pixels wide
    // with 150 for those leaves 290 for the path. The path is shortened once per file, so it does
    // not shift as the count grows.
    const int room = Label1->width() - metrics.horizontalAdvance(kReading + kWidestCount);
    m_shownPath = metrics.elidedText(path, Qt::ElideMiddle, qMax(room, 0));
    Label1->setText(ReadingText({}));
    Label1->setToolTip(path);
}

void PrgFrm::ShowProgress(int percent, qint64 stored)
{
    // Bounded because the bar would ignore a value such as 103 and stay where it was.
    PrgBar->setValue(qBound(0, percent, 100));
    Label1->setText(ReadingText(QLatin1Char('(') + QString::number(stored) + QLatin1Char(')')));
}

void PrgFrm::ShowBuildingIndexes()
{
    Label1->setText(QStringLiteral("....ｲﾝﾃﾞｯｸｽ構築中....しばらくお待ち下さい"));
    // The tooltip held the path of the last file, which the label no longer shows.
    Label1->setToolTip({});
    // The rows are stored: nothing is left to cancel.
    Command1->setEnabled(false);
}

void PrgFrm::EnableCancel()
{
    // Cleared together with enabling the button; otherwise the hourglass would not return when the
    // pointer leaves it.
    m_cancelPressed = false;
    Command1->setEnabled(true);
}

bool PrgFrm::eventFilter(QObject *watched, QEvent *event)
{
    // The arrow over 中止, the hourglass again over the rest of the dialog
    // unless a cancel is pending.
    if (watched == Command1) {
        if (event->type() == QEvent::Enter)
            SetPointer(Qt::ArrowCursor);
        else if (event->type() == QEvent::Leave && !m_cancelPressed)
            SetPointer(Qt::WaitCursor);
    }
    // The event is passed on and not consumed, so the button still handles it itself.
    return QDialog::eventFilter(watched, event);
}

void PrgFrm::OnCommand1()
{
    // Flag and button are set before the signal, because a directly connected slot runs inside
    // emit and may call EnableCancel. Setting them afterwards would undo that.
    m_cancelPressed = true;
    Command1->setEnabled(false);
    emit cancelRequested();
}

QString PrgFrm::ReadingText(const QString &countText) const
{
    return m_shownPath + kReading + countText;
}

} // namespace quilvo
