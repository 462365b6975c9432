#include "analyzer/shell/MainStatusBar.h"
#include <QLabel>

namespace quilvo {
namespace {
QLabel *MakePanel(QWidget *parent, const char *name)
{
    auto *panel = new QLabel(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setContentsMargins(4, 0, 4, 0);
    return panel;
}
} // namespace

MainStatusBar::MainStatusBar(QWidget *parent)
    : QStatusBar(parent), m_panel1(MakePanel(this, "panel1")), m_panel2(MakePanel(this, "panel2"))
{
    setObjectName(QStringLiteral("sbStatusBar"));
    // Permanent panels: a passing status tip never hides them.
    addPermanentWidget(m_panel1, 1);
    addPermanentWidget(m_panel2);
}

void MainStatusBar::SetPanel1(const QString &text)
{
    m_panel1->setText(text);
}

void MainStatusBar::SetPanel2(const QString &text)
{
    m_panel2->setText(text);
}

QString MainStatusBar::Panel1() const
{
    return m_panel1->text();
}

QString MainStatusBar::Panel2() const
{
    return m_panel2->text();
}

} // namespace quilvo
