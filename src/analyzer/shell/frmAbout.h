#pragma once
// The version dialog: the title with its shadow, the version of the build,
// the description with maker and contact, and the home page as a link.
#include "analyzer/shell/ProductInfo.h"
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *MakeTitle(const QString &title);
    QLabel *MakeLink(const QString &address);
    void CentreOnOwner();

    QString m_homePage;
    ShellOpener m_open;
};

// Shows the dialog modally over owner.
void ShowAbout(QWidget &owner, const ShellOpener &open);

} // namespace quilvo
