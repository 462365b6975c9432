/*
 * Changes a window's size and colours in the constructor and puts them back in the destructor, so
 * the look lasts as long as the object. What was changed is kept in m_saved and m_maximisedHost,
 * which stay empty where nothing was touched. The order matters in both directions: grids and
 * charts are pinned before the window turns white, and released after it has its old palette
 * again.
 */
#include "analyzer/output/HardCopyLook.h"
#include "analyzer/tally/ChartBox.h"
#include <QAbstractItemView>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace quilvo {
namespace {

int TwipsToPixelsAt(int twips, int dpi)
{
    // 1440 twips make an inch: 300 twips at 96 dpi are 300 * 96 / 1440 = 20 pixels.
    return qRound(twips * dpi / 1440.0);
}

// The grids and chart boxes are printed in their own colours.
bool KeepsOwnColours(const QWidget &widget)
{
    return qobject_cast<const QAbstractItemView *>(&widget) != nullptr ||
           qobject_cast<const ChartBox *>(&widget) != nullptr;
}

// palette with every role set, so that a change of the parent's palette no longer reaches the widget.
QPalette Pinned(const QPalette &palette)
{
    QPalette pinned = palette;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            // Writing back the same brush is not redundant: it marks the role as explicitly set,
            // and Qt lets a widget inherit only the roles that are not.
            pinned.setBrush(g, r, palette.brush(g, r));
        }
    }
    return pinned;
}

} // namespace

HardCopyLook::HardCopyLook(QWidget &window, const HardCopyOptions &options)
{
    auto *host = qobject_cast<QMdiSubWindow *>(window.parentWidget());
    if (host && host->isMaximized())
        unmaximise(*host, options.metrics);
    if (options.background == PrintBackground::White)
        whiten(window);
}

HardCopyLook::~HardCopyLook()
{
    // Backwards, the window comes first, while the grids and charts are still pinned. A widget
    // destroyed in the meantime has a null QPointer and is skipped.
    for (auto saved = m_saved.crbegin(); saved != m_saved.crend(); ++saved) {
        if (!saved->widget)
            continue;
        // An empty palette lets the widget inherit its parent's again.
        saved->widget->setPalette(saved->ownPalette ? saved->palette : QPalette());
        saved->widget->setAutoFillBackground(saved->autoFill);
    }
    if (m_maximisedHost)
        m_maximisedHost->showMaximized();
}

void HardCopyLook::unmaximise(QMdiSubWindow &host, const ScreenMetrics &metrics)
{
    // Measured before showNormal(), because the fallback host.size() would give the normal size
    // afterwards.
    const QSize inner = host.mdiArea() ? host.mdiArea()->viewport()->size() : host.size();
    const int dpi = host.logicalDpiY();
    const int border = TwipsToPixelsAt(metrics.borderWidth, dpi);
    const int caption = TwipsToPixelsAt(metrics.captionHeight, dpi);
    host.showNormal();
    // With an 800 x 600 viewport, a border of 1 and a caption of 20 pixels, the result is 802 x
    // 626.
    host.resize(inner.width() + 2 * border, inner.height() + caption + 6 * border);
    m_maximisedHost = &host;
}

HardCopyLook::SavedPalette HardCopyLook::save(QWidget &widget) const
{
    // palette() also returns inherited colours; WA_SetPalette tells whether the widget had set its
    // own, which decides what the destructor puts back.
    return {&widget, widget.palette(), widget.testAttribute(Qt::WA_SetPalette), widget.autoFillBackground()};
}

void HardCopyLook::whiten(QWidget &window)
{
    // Pinned first, while they still show the screen's colours.
    for (QWidget *child : window.findChildren<QWidget *>()) {
        if (KeepsOwnColours(*child)) {
            m_saved.append(save(*child));
            child->setPalette(Pinned(child->palette()));
        }
    }
    m_saved.append(save(window));
    QPalette white = window.palette();
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button})
        white.setColor(role, Qt::white);
    window.setPalette(white);
    // A child widget does not by default fill its background from its palette, so the white would
    // not be painted without this.
    window.setAutoFillBackground(true);
}

} // namespace quilvo
