#pragma once
// The converter's settings window and start-up object: shows and checks the
// settings, stores them on 確定 and then resides in the task tray while its
// timer runs the daily conversion.
#include "common/Platform.h"
#include "converter/ConversionTimer.h"
#include "converter/ConverterSettings.h"
#include "converter/EnvironmentCheck.h"
#include "converter/IisEnvironment.h"
#include <QWidget>
#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;

namespace quilvo {
class SettingsStore;
}

namespace quilvo::converter {

class LocationEdit;
class TimeEntryEdit;
class TrayResidence;

// What the window takes from its surroundings; the program passes the real
// ones, tests their own.
struct ConvServices {
    ConversionTimer::Clock clock;           // the present moment; empty: the system clock
    ShellOpener openWithShell;              // the version dialog's home page
    std::function<bool()> trayAvailable;    // whether the desktop has a tray
    std::function<void()> endProgram;       // 終了, the tray's exit and the close box
};

class frmConv : public QWidget {
    Q_OBJECT
public:
    // environment and utcOffsetText: read once at start-up (ReadIisEnvironment,
    // SetUtcOffset). store: the "Quilvo Convert" settings, outliving the window.
    frmConv(SettingsStore &store, IisEnvironment environment, QString utcOffsetText, ConvServices services,
            QWidget *parent = nullptr);
    ~frmConv() override;

    // The start-up: shows the stored settings, checks the environment and
    // reports it, adds the tray icon and, when the settings were confirmed
    // before in a sound environment, goes to the tray with the timer running.
    // Shows the window otherwise.
    void Load();

    const ConverterSettings &settings() const { return m_settings; }
    VerType verType() const { return m_verType; }
    const EnvironmentCheckResult &environmentCheck() const { return m_check; }
    ConversionTimer &timer() { return *Timer1; }
    TrayResidence &tray() { return *m_tray; }

    // Controls, named and indexed as the window's design names them
    // (Option1(6) and Option1(7) do not exist).
    QLabel *Label2;
    QComboBox *cmbVer;
    std::array<QComboBox *, 2> Combo1;
    QLabel *lbConv;
    std::array<QGroupBox *, 4> Frame1;
    std::array<QRadioButton *, 10> Option1{};
    std::array<QLabel *, 5> lbLog;
    std::array<LocationEdit *, 3> txtLog;
    std::array<QPushButton *, 3> cmd;
    QPushButton *cmdGo;
    TimeEntryEdit *txtGo;
    QCheckBox *Check1;
    QLabel *lbMsg;
    QPushButton *Command1; // 確定
    QPushButton *Command2; // 終了
    QPushButton *Command3; // About
    QMenu *mnuTray;
    QAction *mnuEnv;
    QAction *mnuAbout;
    QAction *mnuEnd;

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // frmConvControls.cpp: the controls and their places.
    void BuildControls();
    void BuildLocationFrames();
    void BuildTimingFrame();
    void BuildTrayMenu();
    void LayOut();

    void Connect();
    void ShowSettings();
    void ShowLocation(LocationChoice choice, int defaultOption, int specifiedOption, int text,
                      const QString &specifiedText);
    void FillLists();
    void UpdateCommands();

    void cmbVerClick(int index);
    void Combo1Click(int list);
    void Option1Click(int index);
    void cmdClick(int index);
    void cmdGoClick();
    void Command1Click();
    void ShowAbout();
    void mnuEnvClick();
    void EndProgram();

    bool ChkConf();
    void ChkW3CTime();
    void ShowNextDate();
    void ShowReport(const QString &text, ReportColour colour);
    void StartTimer();
    QDateTime Now() const;

    SettingsStore &m_store;
    const IisEnvironment m_environment;
    const QString m_utcOffsetText;
    ConvServices m_services;
    ConverterSettings m_settings;
    EnvironmentCheckResult m_check;
    VerType m_verType = VerType::Iis3;
    bool m_loaded = false;
    ConversionTimer *Timer1;
    TrayResidence *m_tray;
};

} // namespace quilvo::converter
