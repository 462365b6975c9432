#pragma once
// The display options dialog ﾛｸﾞ表示ｵﾌﾟｼｮﾝ: the start-up open dialog, the
// columns of the shortened list, the private patterns and the line-ending
// type. Modal, created for each use. OK stores and confirms; ｷｬﾝｾﾙ, Esc and
// the close box store nothing (a line-ending choice stays in memory for the
// run). Control arrays carry their index in the object name ("txtIP0").
#include <QDialog>
#include <array>

class QCheckBox;
class QListWidget;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace quilvo {

struct AnalyzerSettings;
struct ApplicationState;
class SettingsStore;
class ViewState;

class frmOptions : public QDialog {
    Q_OBJECT
public:
    // Everything passed outlives the dialog.
    frmOptions(AnalyzerSettings &settings, ApplicationState &state, ViewState &view, SettingsStore &store,
               QWidget *parent = nullptr);

    QCheckBox *chkLoad;
    QListWidget *FieldSel;
    QCheckBox *chkIP;
    std::array<QLineEdit *, 7> txtIP{};
    std::array<QRadioButton *, 3> Option1{}; // CR+LF, LF, CR
    QSpinBox *spnTimeout;                    // seconds a server may stay silent
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

private:
    QWidget *BuildFieldFrame();
    QWidget *BuildPrivateFrame();
    QWidget *BuildLineEndFrame();
    QWidget *BuildServerFrame();
    QLayout *BuildButtons();
    void FormLoad();
    void SaveOption();

    AnalyzerSettings &m_settings;
    ApplicationState &m_state;
    ViewState &m_view;
    SettingsStore &m_store;
};

// The menu command 表示ｵﾌﾟｼｮﾝ: shows the dialog modally over parent.
void RunDisplayOptions(QWidget *parent, AnalyzerSettings &settings, ApplicationState &state, ViewState &view,
                       SettingsStore &store);

} // namespace quilvo
