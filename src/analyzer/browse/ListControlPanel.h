#pragma once
// The control panel at the top of a log list window: the frame with
// "選択情報のみ", the four tally buttons, output, close, and the target-URL
// pair with its refresh button. Layout only; the window wires the controls.
#include <QScrollArea>
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace quilvo {

class ListControlPanel : public QWidget {
    Q_OBJECT
public:
    explicit ListControlPanel(QWidget *parent = nullptr);

    QGroupBox *Frame1;
    QCheckBox *Check1;
    std::array<QPushButton *, 4> cmdQ; // URL集計, ｸﾛｽ集計１, 時間帯集計, ｸﾛｽ集計２
    QPushButton *cmdPrn;
    QPushButton *cmdCancel;
    QPushButton *cmdSh;
    std::array<QLabel *, 3> Label1{};     // 1 "対象URL：", 2 "指定URL："; 0 unused
    std::array<QComboBox *, 2> cmbTarget; // 0 the choices, 1 the specified URL
};

// The strip that holds the panel above the grid. When the window is narrower
// than the panel's least width the strip scrolls sideways, so that no control
// is squeezed; its height is always the panel's, plus the scroll bar's while
// the bar shows, so that the panel is never cut at the bottom.
class ListPanelStrip : public QScrollArea {
    Q_OBJECT
public:
    ListPanelStrip(ListControlPanel *panel, QWidget *parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool needsBar(int width) const;
};

} // namespace quilvo
