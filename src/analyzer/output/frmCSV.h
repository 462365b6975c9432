#pragma once
// The output selection dialog "出力選択": a hard copy of the window or a CSV
// file of what it shows, with the file name, its history and the heading
// line. A fixed tool window centred on its owner, shown modally by the output
// command; GUI thread only.
#include "analyzer/output/CsvTarget.h"
#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace quilvo {

struct AnalyzerSettings;
class SettingsStore;

class frmCSV : public QDialog {
    Q_OBJECT
public:
    // state, settings (CSVPath) and store (the history) outlive the dialog.
    // Sets state.choice to Nothing; OK sets it (and, for a CSV file, the name
    // and the heading flag).
    frmCSV(OutputState &state, AnalyzerSettings &settings, SettingsStore &store, QWidget *owner);

    // However the dialog closes, the history is stored.
    void done(int result) override;

    std::array<QRadioButton *, 2> Opt; // 0 hard copy, 1 CSV file
    QCheckBox *Check1;                 // "見出し行付加"
    QLabel *Label1;                    // "ﾌｧｲﾙ名："
    QComboBox *cmbFile;
    std::array<QPushButton *, 3> Cmd; // 0 OK, 1 ｷｬﾝｾﾙ, 2 参照

private:
    void onOpt();
    void onOk();
    void onBrowse();
    // The file box's validation: ".csv" appended where the rule asks for it.
    void validateName();
    void showHistory();

    OutputState &m_state;
    AnalyzerSettings &m_settings;
    SettingsStore &m_store;
    CsvFileHistory m_history;
    bool m_stored = false;
};

} // namespace quilvo
