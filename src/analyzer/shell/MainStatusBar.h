#pragma once
// The main window's status bar (sbStatusBar) with its two panels:
// 1 the record count and period, 2 the save file text.
#include <QStatusBar>

class QLabel;

namespace quilvo {

class MainStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit MainStatusBar(QWidget *parent);

    void SetPanel1(const QString &text);
    void SetPanel2(const QString &text);
    QString Panel1() const;
    QString Panel2() const;

private:
    QLabel *m_panel1;
    QLabel *m_panel2;
};

} // namespace quilvo
