/*
 * Builds the panel's controls in a two-row grid and the scrolling strip that hosts them. The
 * strip's height depends on its width: needsBar compares the width with the panel's least width,
 * heightForWidth adds the bar's height when it is needed, and both size hints are derived from
 * that. resizeEvent then switches the bar by the same test, so the height asked for and the bar
 * shown cannot differ.
 */
#include "analyzer/browse/ListControlPanel.h"
#include "analyzer/browse/TargetFilter.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace quilvo {

namespace {

QPushButton *Button(const QString &text, const QString &tip, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setToolTip(tip);
    // A QDialog would otherwise let Enter press one of these buttons.
    button->setAutoDefault(false);
    return button;
}

} // namespace

ListControlPanel::ListControlPanel(QWidget *parent) : QWidget(parent)
{
    Frame1 = new QGroupBox(QStringLiteral("表示内容"), this);
    Check1 = new QCheckBox(QStringLiteral("選択情報のみ"), Frame1);
    Check1->setChecked(true);
    auto *frameLayout = new QVBoxLayout(Frame1);
    frameLayout->setContentsMargins(6, 2, 6, 2);
    frameLayout->addWidget(Check1);

    cmdQ[0] = Button(QStringLiteral("URL集計"), QStringLiteral("対象URLを指定して集計"), this);
    cmdQ[1] = Button(QStringLiteral("ｸﾛｽ集計１"), QStringLiteral("対象URLと接続日時とのｸﾛｽ集計"), this);
    cmdQ[2] = Button(QStringLiteral("時間帯集計"), QStringLiteral("時間別に集計"), this);
    cmdQ[3] = Button(QStringLiteral("ｸﾛｽ集計２"), QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽと対象URLとのｸﾛｽ集計"), this);
    cmdPrn = Button(QStringLiteral("出力"), QStringLiteral("画面印刷 ＆ ﾃｷｽﾄ出力"), this);
    cmdCancel = Button(QStringLiteral("閉じる"), QStringLiteral("現在のﾌｫｰﾑを閉じる"), this);
    cmdSh = Button(QStringLiteral("更　新"), TargetRunButtonTip(), this);

    Label1[1] = new QLabel(QStringLiteral("対象URL："), this);
    Label1[2] = new QLabel(QStringLiteral("指定URL："), this);
    cmbTarget[0] = new QComboBox(this);
    // Never narrower than its longest choice.
    cmbTarget[0]->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    cmbTarget[1] = new QComboBox(this);
    cmbTarget[1]->setEditable(true);
    // Enter in the edit field must not add the typed text to the list; entries come only from
    // code.
    cmbTarget[1]->setInsertPolicy(QComboBox::NoInsert);
    cmbTarget[1]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(2);
    grid->addWidget(Frame1, 0, 0, 2, 1);
    grid->addWidget(cmdQ[0], 0, 1);
    grid->addWidget(cmdQ[1], 1, 1);
    grid->addWidget(cmdQ[2], 0, 2);
    grid->addWidget(cmdQ[3], 1, 2);
    grid->addWidget(cmdPrn, 0, 3);
    grid->addWidget(cmdCancel, 1, 3);
    grid->addWidget(Label1[1], 0, 4);
    grid->addWidget(cmbTarget[0], 0, 5);
    grid->addWidget(cmdSh, 0, 6);
    grid->addWidget(Label1[2], 1, 4);
    // Spans columns 5 and 6, so the specified URL also uses the width under the refresh button.
    grid->addWidget(cmbTarget[1], 1, 5, 1, 2);
    grid->setColumnStretch(5, 1);
}

ListPanelStrip::ListPanelStrip(ListControlPanel *panel, QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // The strip decides the bar itself, from its width, so that its height
    // and the bar always agree.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The scroll area takes ownership of the panel and deletes it with itself. Being resizable, it
    // widens the panel with the strip but not below the panel's minimum size hint.
    setWidget(panel);
}

bool ListPanelStrip::needsBar(int width) const
{
    return width < widget()->minimumSizeHint().width();
}

int ListPanelStrip::heightForWidth(int width) const
{
    // With a panel 50 pixels high and at least 700 wide, and a bar of 16, a width of 700 gives 50
    // and 699 gives 66.
    return widget()->sizeHint().height() + (needsBar(width) ? horizontalScrollBar()->sizeHint().height() : 0);
}

QSize ListPanelStrip::sizeHint() const
{
    return {widget()->sizeHint().width(), heightForWidth(width())};
}

// Width 0 counts as narrower than the panel, so the bar's height is included.
QSize ListPanelStrip::minimumSizeHint() const
{
    // The height at any width, so that a window's least size holds at every width.
    return {horizontalScrollBar()->minimumSizeHint().width(), heightForWidth(0)};
}

void ListPanelStrip::resizeEvent(QResizeEvent *event)
{
    const bool bar = needsBar(event->size().width());
    // Acts only when the need for a bar changes, so that ordinary resizing does not set off a new
    // layout each time.
    if (bar != (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)) {
        setHorizontalScrollBarPolicy(bar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        // sizeHint now gives another height; the layout keeps the old one until told.
        updateGeometry();
    }
    QScrollArea::resizeEvent(event);
}

} // namespace quilvo
