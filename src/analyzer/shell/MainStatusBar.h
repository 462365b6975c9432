#pragma once
// The main window's status bar (sbStatusBar) with its two panels:
// 1 the record count and period, 2 the save file text. A panel shows as much
// of its text as fits, ending in an ellipsis, and the whole text as a tooltip:
// a long text never widens the main window. Panel 1's text comes first:
// panel 2 asks for what it leaves (at least an eighth of the bar).
#include <QStatusBar>

namespace quilvo {

class StatusPanel;

class MainStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit MainStatusBar(QWidget *parent);

    void SetPanel1(const QString &text);
    void SetPanel2(const QString &text);
    QString Panel1() const;
    QString Panel2() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    StatusPanel *m_panel1;
    StatusPanel *m_panel2;
};

} // namespace quilvo
