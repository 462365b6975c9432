#include "analyzer/shell/frmAbout.h"
#include "analyzer/shell/TitleFont.h"
#include "analyzer/state/Twips.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace quilvo {
namespace {

// The face lies this far right of its shadow.
constexpr double kShadowOffsetTwips = 15;
// A fixed frame with a title and a close box; as an owned dialog it has no
// task bar entry of its own.
constexpr Qt::WindowFlags kAboutFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

QLabel *TitleLayer(const QString &title, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(title, parent);
    label->setFont(AboutTitleFont());
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->adjustSize();
    return label;
}

} // namespace

frmAbout::frmAbout(const ProductInfo &info, ShellOpener open, QWidget *parent)
    : QDialog(parent, kAboutFlags), m_homePage(info.homePage), m_open(std::move(open))
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    auto *text = new QVBoxLayout;
    text->addWidget(MakeTitle(info.title));
    lblVersion = new QLabel(VersionText(info), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    text->addWidget(lblVersion);
    lblDescription = new QLabel(DescriptionLines(info).join(QLatin1Char('\n')), this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setTextFormat(Qt::PlainText);
    text->addWidget(lblDescription);
    text->addWidget(MakeLink(info.homePage));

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
    CentreOnOwner();
}

QWidget *frmAbout::MakeTitle(const QString &title)
{
    auto *layers = new QWidget(this);
    lblTitle[0] = TitleLayer(title, Qt::darkCyan, layers);
    lblTitle[1] = TitleLayer(title, Qt::white, layers);
    lblTitle[0]->setObjectName(QStringLiteral("lblTitle0"));
    lblTitle[1]->setObjectName(QStringLiteral("lblTitle1"));
    const int offset = TwipsToPixels(kShadowOffsetTwips, logicalDpiX());
    lblTitle[1]->move(offset, 0);
    lblTitle[1]->raise();
    layers->setFixedSize(lblTitle[0]->width() + offset, lblTitle[0]->height());
    return layers;
}

QLabel *frmAbout::MakeLink(const QString &address)
{
    lbURL = new QLabel(address, this);
    lbURL->setObjectName(QStringLiteral("lbURL"));
    lbURL->setTextFormat(Qt::PlainText);
    QFont font = lbURL->font();
    font.setUnderline(true);
    lbURL->setFont(font);
    QPalette palette = lbURL->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    lbURL->setPalette(palette);
    lbURL->setCursor(Qt::PointingHandCursor);
    lbURL->installEventFilter(this);
    return lbURL;
}

void frmAbout::CentreOnOwner()
{
    if (!parentWidget())
        return;
    adjustSize();
    move(parentWidget()->window()->frameGeometry().center() - rect().center());
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lbURL && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        m_open(m_homePage); // an address that cannot be opened is ignored
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ShowAbout(QWidget &owner, const ShellOpener &open)
{
    frmAbout dialog(BuiltProductInfo(), open, &owner);
    dialog.exec();
}

} // namespace quilvo
