/*
 * Builds the version dialog entirely in its constructor: the labels are filled from the product
 * information and the system line, then placed in a grid that fixes the window's size. The widgets
 * are children of the dialog and are deleted with it. The link hands the home page address to the
 * opener supplied by the caller, and OK closes the dialog with accept.
 */
#include "converter/gui/frmAbout.h"
#include "common/Twips.h"
#include "common/gui/LinkLabel.h"
#include "common/gui/ShadowTitle.h"
#include "common/gui/TitleFont.h"
#include "common/gui/WindowCentre.h"
#include "converter/ConverterProduct.h"
#include "converter/gui/LabelLook.h"
#include "converter/gui/ToolDialog.h"
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace quilvo::converter {
namespace {

const QColor kTeal(0, 128, 128);
// The shadow lies this far right of and below the face.
constexpr double kShadowOffsetTwips = 30;
constexpr double kTitlePoints = 16.5;
constexpr double kVersionPoints = 9;
constexpr int kIconPixels = 32;

} // namespace

frmAbout::frmAbout(const ProductInfo &info, const QString &osLine, ShellOpener open, QWidget *parent)
    : QDialog(parent, kToolDialogFlags)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    // A twip is 1/1440 inch, so 30 twips at 96 dpi come to 2 pixels; the offset grows with the
    // screen's resolution.
    const int offset = TwipsToPixels(kShadowOffsetTwips, logicalDpiX());
    const ShadowTitle title = MakeShadowTitle(info.title, AboutTitleFont(kTitlePoints), kTitleShadow, kTeal,
                                              QPoint(offset, offset), this);
    // The grid takes title.widget as a whole; the separate layers are kept so that each can have
    // its own object name.
    lblTitle = title.layers;
    lblTitle[0]->setObjectName(QStringLiteral("lblTitle0"));
    lblTitle[1]->setObjectName(QStringLiteral("lblTitle1"));

    lblVersion = Coloured(new QLabel(VersionText(info), this), kTeal);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setFont(AboutTitleFont(kVersionPoints));

    lblDescription = new QLabel(ConverterDescriptionLines(info).join(QLatin1Char('\n')), this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    // Without this QLabel guesses the format, and text that looks like markup would be rendered as
    // such and lose its line breaks.
    lblDescription->setTextFormat(Qt::PlainText);

    auto *link = new LinkLabel(info.homePage, this);
    link->setObjectName(QStringLiteral("lbURL"));
    link->setAlignment(Qt::AlignCenter);
    // The closure owns the opener and a copy of the address, because both info and the parameter
    // may be gone when the link is clicked.
    connect(link, &LinkLabel::clicked, this, [open = std::move(open), address = info.homePage] { open(address); });
    lbURL = link;

    lbVer = Coloured(new QLabel(osLine, this), Qt::gray);
    lbVer->setObjectName(QStringLiteral("lbVer"));

    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    // OK is the cancel button too: Esc ends the dialog the same way.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto *grid = new QGridLayout(this);
    // Spans the title and version rows; the top alignment keeps the icon level with the title when
    // those rows are taller.
    grid->addWidget(MakeIcon(), 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(title.widget, 0, 1);
    grid->addWidget(lblVersion, 1, 1);
    grid->addWidget(lblDescription, 2, 1);
    grid->addWidget(lbURL, 3, 0, 1, 2);
    grid->addWidget(line, 4, 0, 1, 2);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lbVer);
    bottom->addStretch();
    bottom->addWidget(cmdOK);
    grid->addLayout(bottom, 5, 0, 1, 2);
    // Ties the dialog to the layout's size hint, so the user cannot resize it and longer texts
    // widen it.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    // Comes last, once the layout holds everything that determines the dialog's size.
    CentreOnOwner(*this);
}

QLabel *frmAbout::MakeIcon()
{
    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    // A pixmap can come back smaller than requested, since QIcon does not enlarge its pictures;
    // the centring below then keeps it in the middle.
    picIcon->setPixmap(QApplication::windowIcon().pixmap(kIconPixels, kIconPixels));
    picIcon->setAlignment(Qt::AlignCenter);
    picIcon->setMargin(4);
    // A label normally leaves its background unpainted, so the white set in the palette would not
    // show without this.
    picIcon->setAutoFillBackground(true);
    QPalette palette = picIcon->palette();
    palette.setColor(QPalette::Window, Qt::white);
    picIcon->setPalette(palette);
    return picIcon;
}

} // namespace quilvo::converter
