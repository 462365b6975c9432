#pragma once
// The address dialog of the Tools menu's Ping and Tracert: checks the
// address, offers the output file, and starts the system's tool either in a
// console window or with its output written to the file. A fixed tool
// window, centred on the screen, shown modally. GUI thread only.
#include "analyzer/output/CommonDialog.h"
#include "analyzer/output/PingCommand.h"
#include "analyzer/output/PingProcess.h"
#include "common/SystemDirectories.h"
#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quilvo {

struct AnalyzerSettings;

// What the dialog needs of the program; outlives the dialog.
struct PingContext {
    AnalyzerSettings &settings; // PingIP is read and, when a run starts, written
    QString tempDir;            // with its trailing separator
    QString osName;             // "Windows9x" selects command.com
    TargetOs os = CurrentOs();
    QString systemDir = platform::SystemDirectory(); // Windows: where cmd.exe, ping.exe and tracert.exe are
    ExecutableLookup lookup = FindExecutable;
    // Starts a launch; empty on success, else the reason.
    std::function<QString(const PingLaunch &)> start = StartPing;
};

class frmPing : public QDialog {
    Q_OBJECT
public:
    // The caption, prompt and address (PingIP) of mode.
    frmPing(PingMode mode, PingContext &context, QWidget *parent = nullptr);

    PingMode mode() const { return m_mode; }

    QLabel *Label1;
    QLineEdit *txtIP;
    QCheckBox *chkPing; // Ping only
    QCheckBox *Check1;  // ﾌｧｲﾙ出力
    std::array<QPushButton *, 2> cmd; // 0 実行 (default), 1 ｷｬﾝｾﾙ
    CommonDialog CDialog;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void run();
    // The output file chosen in the save dialog, empty when cancelled.
    QString chooseOutputFile(const QString &address);

    PingMode m_mode;
    PingContext &m_context;
};

// The Tools menu's Ping(&P) and Tracert(&T): the dialog of mode, modally.
void RunPingDialog(PingMode mode, PingContext &context, QWidget *parent);

} // namespace quilvo
