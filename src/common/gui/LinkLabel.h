#pragma once
// An address shown as a link: blue, underlined, with the hand cursor; a left
// click emits clicked (the owner decides how the address is opened).
#include <QLabel>

namespace quilvo {

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    LinkLabel(const QString &address, QWidget *parent);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace quilvo
