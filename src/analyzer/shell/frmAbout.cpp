#include "analyzer/shell/frmAbout.h"
#include "common/Twips.h"
#include "common/gui/LinkLabel.h"
#include "common/gui/ShadowTitle.h"
#include "common/gui/TitleFont.h"
#include "common/gui/WindowCentre.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quilvo {
namespace {

// The shadow lies this far right of and below the face.
constexpr double kShadowOffsetTwips = 30;
constexpr double kTitlePoints = 20.25;
// A fixed frame with a title and a close box; as an owned dialog it has no
// task bar entry of its own.
constexpr Qt::WindowFlags kAboutFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

} // namespace

frmAbout::frmAbout(const ProductInfo &info, ShellOpener open, QWidget *parent)
    : QDialog(parent, kAboutFlags)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    auto *text = new QVBoxLayout;
    const int offset = TwipsToPixels(kShadowOffsetTwips, logicalDpiX());
    const ShadowTitle title = MakeShadowTitle(info.title, AboutTitleFont(kTitlePoints), kTitleShadow, Qt::darkCyan,
                                              QPoint(offset, offset), this);
    lblTitle = title.layers;
    lblTitle[0]->setObjectName(QStringLiteral("lblTitle0"));
    lblTitle[1]->setObjectName(QStringLiteral("lblTitle1"));
    text->addWidget(title.widget);
    lblVersion = new QLabel(VersionText(info), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    text->addWidget(lblVersion);
    lblDescription = new QLabel(DescriptionLines(info).join(QLatin1Char('\n')), this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setTextFormat(Qt::PlainText);
    text->addWidget(lblDescription);
    auto *link = new LinkLabel(info.homePage, this);
    link->setObjectName(QStringLiteral("lbURL"));
    // An address that cannot be opened is ignored.
    connect(link, &LinkLabel::clicked, this, [open = std::move(open), address = info.homePage] { open(address); });
    lbURL = link;
    text->addWidget(lbURL);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    // OK is the cancel button too: Esc ends the dialog the same way.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addStretch();

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(text);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    CentreOnOwner(*this);
}

void ShowAbout(QWidget &owner, const ShellOpener &open)
{
    frmAbout dialog(AnalyzerProductInfo(), open, &owner);
    dialog.exec();
}

} // namespace quilvo
