#pragma once
// The main window's toolbar (tbToolBar): the file and converter buttons, the
// six view buttons ToolCmd(0) to ToolCmd(5) and the switch Check1, laid out
// in their fixed order. The toolbar is docked at the top and cannot be moved.
#include <QStyle>
#include <QToolBar>
#include <array>

class QCheckBox;
class QPushButton;

namespace quilvo {

class MainToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit MainToolBar(QWidget *parent);

    // Adds the buttons in order; frmMain::ToolMake sets their enabled states.
    void Build();

    QAction *open = nullptr;    // key "open"
    QAction *open2 = nullptr;   // key "open2"
    QAction *server = nullptr;  // key "server": ｻｰﾊﾞｰに接続
    QAction *save = nullptr;    // key "save"
    QAction *convert = nullptr; // key "convert"
    std::array<QPushButton *, 6> ToolCmd{};
    QCheckBox *Check1 = nullptr;

private:
    QAction *AddButton(const char *key, QStyle::StandardPixmap icon, const QString &tooltip);
    QPushButton *AddViewButton(int index, const QString &caption, const QString &tooltip, int height);
};

} // namespace quilvo
