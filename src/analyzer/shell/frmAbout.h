#pragma once
// The version dialog: the title with its shadow, the version of the build,
// the description with maker and contact, and the home page as a link.
#include "analyzer/shell/AnalyzerProduct.h"
#include "common/Platform.h"
#include <QDialog>
#include <array>

class QLabel;
class QPushButton;

namespace quilvo {

class frmAbout : public QDialog {
    Q_OBJECT
public:
    // open: how the home page is opened (platform::OpenWithShell in the program).
    frmAbout(const ProductInfo &info, ShellOpener open, QWidget *parent);

    std::array<QLabel *, 2> lblTitle; // 0 the dark cyan shadow, 1 the white face
    QLabel *lblVersion;
    QLabel *lblDescription;
    QLabel *lbURL;
    QPushButton *cmdOK;
};

// Shows the dialog modally over owner.
void ShowAbout(QWidget &owner, const ShellOpener &open);

} // namespace quilvo
