#pragma once
// The converter's version dialog: icon, raised title, version, description,
// the home page as a link, the system's version and OK.
#include "common/Platform.h"
#include "common/ProductInfo.h"
#include <QDialog>
#include <array>

class QLabel;
class QPushButton;

namespace quilvo::converter {

class frmAbout : public QDialog {
    Q_OBJECT
public:
    // osLine: OsLine() of the running system. open: how the home page is
    // opened (platform::OpenWithShell in the program); its failure is ignored.
    frmAbout(const ProductInfo &info, const QString &osLine, ShellOpener open, QWidget *parent);

    QLabel *picIcon;
    std::array<QLabel *, 2> lblTitle; // 0 the teal shadow, 1 the white face
    QLabel *lblVersion;
    QLabel *lblDescription;
    QLabel *lbURL;
    QLabel *lbVer;
    QPushButton *cmdOK;

private:
    QLabel *MakeIcon();
};

} // namespace quilvo::converter
