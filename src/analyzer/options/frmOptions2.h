#pragma once
// The tally options dialog ﾛｸﾞ集計ｵﾌﾟｼｮﾝ: the default documents, the
// home-page extensions, the data-tally target and the import exclusion.
// Modal, created for each use. OK refuses a choice without a home-page
// target; otherwise it stores, rebuilds the exclusion list and confirms.
// ｷｬﾝｾﾙ, Esc and the close box change nothing. Control arrays carry their
// index in the object name ("Check10", "Option21").
#include "analyzer/options/TallyOptions.h"
#include <QDialog>
#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quilvo {

class frmOptions2 : public QDialog {
    Q_OBJECT
public:
    // Everything passed outlives the dialog.
    frmOptions2(AnalyzerSettings &settings, ApplicationState &state, SettingsStore &store, QWidget *parent = nullptr);

    std::array<QLineEdit *, 2> txtDef{};
    std::array<QCheckBox *, kHomePageGroupCount> Check1{};
    QLineEdit *Text1;
    std::array<QRadioButton *, 2> Option1{}; // DTc 0, 1
    std::array<QRadioButton *, 4> Option2{}; // Flg 0..3
    QLineEdit *Text2;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

private:
    QWidget *BuildDefaultFrame();
    QWidget *BuildHomePageFrame();
    QLayout *BuildTargetRow();
    QWidget *BuildExclusionFrame();
    void FormLoad();
    void ShowHomePages(const HomePageChoice &choice);
    HomePageChoice Choice() const;
    void OkClicked();
    void SaveOption();

    AnalyzerSettings &m_settings;
    ApplicationState &m_state;
    SettingsStore &m_store;
};

// The menu command 集計ｵﾌﾟｼｮﾝ: shows the dialog modally over parent.
void RunTallyOptions(QWidget *parent, AnalyzerSettings &settings, ApplicationState &state, SettingsStore &store);

} // namespace quilvo
