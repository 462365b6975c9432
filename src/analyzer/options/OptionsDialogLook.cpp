/*
 * Builds the parts the option dialogs have in common: coloured notes, radio buttons, the OK and
 * cancel pair, and the final size and position. FixAndCentre belongs last, once the dialog's
 * layout is filled, because it measures the size hint.
 */
#include "analyzer/options/OptionsDialogLook.h"
#include "common/Twips.h"
#include <QBoxLayout>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace quilvo {

QLabel *BlueLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(palette);
    return label;
}

void AddOptionButtons(QBoxLayout &column, const QString &name, std::span<const char *const> captions,
                      std::span<QRadioButton *> buttons)
{
    // The count comes from buttons, so captions must hold at least as many entries. The column
    // must already belong to a widget, which becomes the buttons' parent.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        buttons[i] = new QRadioButton(QString::fromUtf8(captions[i]), column.parentWidget());
        buttons[i]->setObjectName(name + QString::number(i));
        column.addWidget(buttons[i]);
    }
}

void AddDialogButtons(QBoxLayout &column, QPushButton &ok, QPushButton &cancel)
{
    ok.setObjectName(QStringLiteral("cmdOK"));
    cancel.setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton *button : {&ok, &cancel}) {
        button->setAutoDefault(false);
        column.addWidget(button);
    }
}

void FixAndCentre(QDialog &dialog, double widthTwips, double heightTwips)
{
    const QSize design(TwipsToPixels(widthTwips, dialog.logicalDpiX()),
                       TwipsToPixels(heightTwips, dialog.logicalDpiY()));
    // Width and height grow separately: a 364 x 305 design with a 380 x 290 hint gives 380 x 305.
    // Fixing the size first lets rect() below centre the final frame.
    dialog.setFixedSize(design.expandedTo(dialog.sizeHint()));
    const QScreen *screen = dialog.parentWidget() ? dialog.parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen)
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
}

} // namespace quilvo
