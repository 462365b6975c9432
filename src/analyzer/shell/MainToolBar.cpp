#include "analyzer/shell/MainToolBar.h"
#include "common/Twips.h"
#include <QCheckBox>
#include <QPushButton>
#include <QStyle>

namespace quilvo {
namespace {
constexpr double kViewButtonWidth = 1032; // twips
constexpr double kCheck1Width = 2175;     // twips

struct ViewButton {
    const char *caption;
    const char *tooltip;
};
// ToolCmd(0) to ToolCmd(5); a separator precedes the period button (5).
constexpr ViewButton kViewButtons[6] = {
    {"全ｱﾄﾞﾚｽ", "全ｱﾄﾞﾚｽのﾛｸﾞを表示"},      {"ﾌﾟﾗｲﾍﾞｰﾄ", "ﾌﾟﾗｲﾍﾞｰﾄｱﾄﾞﾚｽのみﾛｸﾞ表示"},
    {"ｸﾞﾛｰﾊﾞﾙ", "ｸﾞﾛｰﾊﾞﾙｱﾄﾞﾚｽのみﾛｸﾞ表示"}, {"指定ｱﾄﾞﾚｽ", "指定ｱﾄﾞﾚｽのみﾛｸﾞ表示"},
    {"ｱｸｾｽｴﾗｰ", "ｱｸｾｽｴﾗｰのあるﾛｸﾞ表示"},    {"期間指定", "表示期間を指定"},
};
} // namespace

MainToolBar::MainToolBar(QWidget *parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("tbToolBar"));
    setMovable(false);
    setFloatable(false);
    toggleViewAction()->setVisible(false);
    // Small icons, as the image list holds them: the view buttons and the switch must fit beside them.
    setIconSize(QSize(16, 16));
    // Buttons side by side as on the placeholders: at the default window width the switch still fits.
    setStyleSheet(QStringLiteral("QToolBar { spacing: 0px; }"));
}

void MainToolBar::Build()
{
    open = AddButton("open", QStyle::SP_DialogOpenButton, QStringLiteral("log形式ﾌｧｲﾙを開く"));
    open2 = AddButton("open2", QStyle::SP_DriveHDIcon, QStringLiteral("mdb形式ﾌｧｲﾙを開く"));
    server = AddButton("server", QStyle::SP_DriveNetIcon, QStringLiteral("ｻｰﾊﾞｰに接続..."));
    save = AddButton("save", QStyle::SP_DialogSaveButton, QStringLiteral("上書き保存"));
    addSeparator();
    convert = AddButton("convert", QStyle::SP_BrowserReload, QStringLiteral("ﾛｸﾞ変換"));
    addSeparator();
    // The view buttons take the height of the toolbar's own buttons.
    const int height = widgetForAction(convert)->sizeHint().height();
    for (int i = 0; i < 6; ++i) {
        if (i == 5)
            addSeparator();
        ToolCmd[i] = AddViewButton(i, QString::fromUtf8(kViewButtons[i].caption),
                                   QString::fromUtf8(kViewButtons[i].tooltip), height);
    }
    addSeparator();
    Check1 = new QCheckBox(QStringLiteral("正常ｱｸｾｽ分のみ対象"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setFixedWidth(TwipsToPixels(kCheck1Width, logicalDpiX()));
    addWidget(Check1);
}

QAction *MainToolBar::AddButton(const char *key, QStyle::StandardPixmap icon, const QString &tooltip)
{
    QAction *action = addAction(style()->standardIcon(icon), tooltip);
    action->setObjectName(QLatin1String(key));
    action->setToolTip(tooltip);
    return action;
}

QPushButton *MainToolBar::AddViewButton(int index, const QString &caption, const QString &tooltip, int height)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(QStringLiteral("ToolCmd%1").arg(index));
    button->setToolTip(tooltip);
    button->setFixedSize(TwipsToPixels(kViewButtonWidth, logicalDpiX()), height);
    button->setFocusPolicy(Qt::NoFocus);
    addWidget(button);
    return button;
}

} // namespace quilvo
