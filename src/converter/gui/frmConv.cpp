/*
 * Runs the settings window: it loads the stored settings into the controls, checks them against
 * the environment, and either goes to the tray with the timer running or stays open. Edits live in
 * the controls until ChkConf gathers them; Command1Click then stores m_settings, and StartTimer
 * builds the daily plan from it. m_verType picks which of the two type lists counts, and m_loaded
 * holds back focus changes and the W3C rule while Load fills the controls. Load has to follow the
 * constructor, which leaves the lists empty.
 */
#include "converter/gui/frmConv.h"
#include "common/General.h"
#include "common/SettingsStore.h"
#include "common/gui/WindowCentre.h"
#include "converter/AutoRun.h"
#include "converter/ChkConf.h"
#include "converter/ConverterProduct.h"
#include "converter/gui/LabelLook.h"
#include "converter/gui/LocationEdit.h"
#include "converter/TimeEntry.h"
#include "converter/gui/TimeEntryEdit.h"
#include "converter/gui/TrayResidence.h"
#include "converter/gui/frmAbout.h"
#include "converter/gui/frmDir.h"
#include "converter/gui/frmLog.h"
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace quilvo::converter {
namespace {

const QString kOutputBelowLog = QStringLiteral("(ﾛｸﾞﾌｧｲﾙ場所)\\ConvLog内");

// A fixed frame with a close box and no minimize or maximize button.
constexpr Qt::WindowFlags kWindowFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// A path too long for its label is cut in the middle; the tip shows it whole.
void SetPathText(QLabel *label, const QString &path, int width)
{
    const QString shown = label->fontMetrics().elidedText(path, Qt::ElideMiddle, width);
    label->setText(shown);
    label->setToolTip(shown == path ? QString() : path);
}

} // namespace

frmConv::frmConv(SettingsStore &store, IisEnvironment environment, QString utcOffsetText, ConvServices services,
                 QWidget *parent)
    : QWidget(parent, kWindowFlags), m_store(store), m_environment(std::move(environment)),
      m_utcOffsetText(std::move(utcOffsetText)), m_services(std::move(services))
{
    setObjectName(QStringLiteral("frmConv"));
    setWindowTitle(kConverterApplication);
    BuildControls();
    LayOut();
    // The order matters: the tray binds *mnuTray, and Connect uses both Timer1 and m_tray.
    Timer1 = new ConversionTimer(m_services.clock, this);
    m_tray = new TrayResidence(*this, *mnuTray, m_services.trayAvailable, this);
    Connect();
}

frmConv::~frmConv() = default;

void frmConv::Connect()
{
    // currentIndexChanged also fires when the program changes the selection, and Load and
    // cmbVerClick rely on that. The options below use clicked, which setChecked doesn't emit, so
    // code that sets an option calls Option1Click itself.
    connect(cmbVer, &QComboBox::currentIndexChanged, this, &frmConv::cmbVerClick);
    for (int list = 0; list < 2; ++list)
        connect(Combo1[list], &QComboBox::currentIndexChanged, this, [this, list] { Combo1Click(list); });
    for (int index = 0; index < int(Option1.size()); ++index) {
        // Option1 is indexed by option number and may have empty places; Option1Click handles 0 to
        // 5, 8 and 9.
        if (Option1[index])
            connect(Option1[index], &QRadioButton::clicked, this, [this, index] { Option1Click(index); });
    }
    for (int index = 0; index < int(cmd.size()); ++index)
        connect(cmd[index], &QPushButton::clicked, this, [this, index] { cmdClick(index); });
    connect(cmdGo, &QPushButton::clicked, this, &frmConv::cmdGoClick);
    connect(Command1, &QPushButton::clicked, this, &frmConv::Command1Click);
    connect(Command2, &QPushButton::clicked, this, &frmConv::EndProgram);
    connect(Command3, &QPushButton::clicked, this, &frmConv::ShowAbout);
    connect(mnuEnv, &QAction::triggered, this, &frmConv::mnuEnvClick);
    connect(mnuAbout, &QAction::triggered, this, &frmConv::ShowAbout);
    connect(mnuEnd, &QAction::triggered, this, &frmConv::EndProgram);
    connect(m_tray, &TrayResidence::showRequested, m_tray, &TrayResidence::Show);
    connect(Timer1, &ConversionTimer::nextDateDue, this, &frmConv::ShowNextDate);
}

// Meant for one call: FillLists appends its captions, so a second call would double them. The
// settings come first, since the controls and the check are filled from them.
void frmConv::Load()
{
    Timer1->stop();
    m_settings = ConverterSettings::Load(m_store);
    ShowSettings();
    FillLists();
    m_check = EvaluateEnvironment(m_environment, m_settings);
    // FillLists left cmbVer at -1, so even index 0 is a change and runs cmbVerClick, which sets
    // m_verType and selects the stored type.
    if (m_check.state == EnvState::Ok)
        cmbVer->setCurrentIndex(int(m_check.verType));
    UpdateCommands();
    const EnvironmentReport report = ShowEnvironmentReport(m_environment, m_check);
    ShowReport(report.text, report.colour);
    // Has to come before Hide, which does nothing without an icon.
    m_tray->Add();
    bool resident = false;
    // Confirmed settings whose type is not in the list (stored under another
    // version type) can't convert: the window stays for a new choice.
    const bool typeChosen = Combo1[int(m_verType)]->currentIndex() >= 0;
    if (m_check.state == EnvState::Ok && typeChosen) {
        // Without a tray this gives false and the window is shown below, but the timer starts all
        // the same.
        resident = m_tray->Hide();
        if (m_settings.convTimTp != Timing::Never)
            StartTimer();
    }
    if (!resident) {
        CentreOnScreen(*this);
        show();
    }
    // Set last: until here the handlers must not move the focus or rewrite the stored time.
    m_loaded = true;
}

void frmConv::ShowSettings()
{
    // The numbers are the default option, the specified option and the index in txtLog: 0, 1 and 0
    // for the log, 2, 3 and 1 for the output, 8, 9 and 2 for the program.
    ShowLocation(m_settings.logLocTp, 0, 1, 0, m_settings.logLocate);
    ShowLocation(m_settings.convLocTp, 2, 3, 1, m_settings.convLocate);
    // Before Option1Click, because option 5 works out the next date from this text.
    txtGo->setText(TimeEntryText(m_settings.convTime));
    const int timing = m_settings.convTimTp == Timing::Never ? 4 : 5;
    Option1[timing]->setChecked(true);
    Option1Click(timing);
    // Anything this sets in the program location shows only if it runs before the next line.
    ApplyDefaultConvlogLocation(m_environment, m_settings);
    ShowLocation(m_settings.exeLocTp, 8, 9, 2, m_settings.exeLocate);
    Check1->setChecked(m_settings.startTp);
}

// Selects the option of choice (running its click handler); a specified
// location puts its directory into the entry first.
void frmConv::ShowLocation(LocationChoice choice, int defaultOption, int specifiedOption, int text,
                           const QString &specifiedText)
{
    const int option = choice == LocationChoice::Specified ? specifiedOption : defaultOption;
    if (choice == LocationChoice::Specified)
        txtLog[text]->setText(specifiedText);
    Option1[option]->setChecked(true);
    // Called by hand, as setChecked emits no clicked. If the stored directory is empty, the
    // handler puts its fallback into the entry.
    Option1Click(option);
}

void frmConv::FillLists()
{
    {
        // Filling selects the first entries; only the selections below count.
        const QSignalBlocker blockVer(cmbVer);
        const QSignalBlocker block0(Combo1[0]);
        const QSignalBlocker block1(Combo1[1]);
        cmbVer->addItems(VerTypeCaptions());
        cmbVer->setCurrentIndex(-1);
        for (int list = 0; list < 2; ++list) {
            Combo1[list]->addItems(ConversionCaptions(VerType(list)));
            Combo1[list]->setCurrentIndex(-1);
        }
    }
    Combo1[1]->setVisible(false);
    // convTyp serves as the row number in the list, so it is looked up first; a type unknown to
    // the list leaves it without a selection.
    const bool valid0 = FindConversionType(VerType::Iis3, m_settings.convTyp) != nullptr;
    const bool valid1 = FindConversionType(VerType::Iis4, m_settings.convTyp) != nullptr;
    // Up to version 3 the first list gets the stored type, from 4 on the second. The blockers are
    // gone by now, so Combo1Click runs and fills the label.
    if (m_environment.iisVersion < 4 && valid0)
        Combo1[0]->setCurrentIndex(m_settings.convTyp);
    if (m_environment.iisVersion > 3 && valid1)
        Combo1[1]->setCurrentIndex(m_settings.convTyp);
}

// Needed besides Combo1Click, which doesn't run when a list stays at -1.
void frmConv::UpdateCommands()
{
    const bool chosen = Combo1[int(m_verType)]->currentIndex() >= 0;
    cmdGo->setEnabled(chosen);
    Command1->setEnabled(chosen);
    if (!chosen)
        lbConv->clear();
}

void frmConv::cmbVerClick(int index)
{
    if (index < 0)
        return;
    m_verType = VerType(index);
    QComboBox *list = Combo1[index];
    // Going through -1 makes selecting the same row again a change, so that Combo1Click refreshes
    // label and buttons.
    list->setCurrentIndex(-1);
    // There are two lists, 0 and 1, so 1 - index is the other one.
    Combo1[1 - index]->setVisible(false);
    list->setVisible(true);
    if (FindConversionType(m_verType, m_settings.convTyp))
        list->setCurrentIndex(m_settings.convTyp);
}

void frmConv::Combo1Click(int list)
{
    const int selected = Combo1[list]->currentIndex();
    cmdGo->setEnabled(selected >= 0);
    Command1->setEnabled(selected >= 0);
    lbConv->setText(ConversionLabelText(VerType(list), selected));
    if (list == 0)
        txtGo->setToolTip(QString());
    else if (m_loaded)
        ChkW3CTime();
}

// The options work in pairs: 0 and 1 log, 2 and 3 output, 4 and 5 timing, 8 and 9 program. In the
// location pairs the odd one opens the entry and its button, and the even one shows the default
// beside them.
void frmConv::Option1Click(int index)
{
    const auto location = [this](int text, bool specified, QLabel *label, const QString &labelText,
                                 const QString &fallback) {
        txtLog[text]->setEnabled(specified);
        cmd[text]->setEnabled(specified);
        // Only an empty entry is filled, so a typed directory survives switching to the default
        // and back.
        if (specified && txtLog[text]->text().isEmpty())
            txtLog[text]->setText(fallback);
        SetPathText(label, specified ? QString() : labelText, txtLog[text]->width());
        if (specified && m_loaded)
            txtLog[text]->setFocus();
    };
    switch (index) {
    case 0:
    case 1:
        location(0, index == 1, lbLog[0], m_environment.iisLogDir, m_environment.iisLogDir);
        break;
    case 2:
    case 3:
        location(1, index == 3, lbLog[1], kOutputBelowLog, m_environment.iisLogDir);
        break;
    case 4:
        txtGo->setEnabled(false);
        lbLog[2]->clear();
        break;
    case 5:
        // The rule goes first because it may change the time the date depends on: with a W3C type
        // "3:00" becomes "9:30".
        if (m_loaded)
            ChkW3CTime();
        ShowNextDate();
        // Before setFocus, since a disabled entry can't take the focus.
        txtGo->setEnabled(true);
        if (m_loaded)
            txtGo->setFocus();
        break;
    case 8:
    case 9:
        // Entry 2 belongs to label 3; label 2 shows the next processing date.
        location(2, index == 9, lbLog[3], m_environment.iisInstallDir, m_environment.iisInstallDir);
        break;
    default:
        break;
    }
}

// The buttons share the numbering of txtLog; the entry's present text is handed over with the
// request.
void frmConv::cmdClick(int index)
{
    txtLog[index]->setText(PickDirectory(txtLog[index]->text(), m_environment.system.programDir, this));
}

void frmConv::cmdGoClick()
{
    // Works from m_settings after the check and, unlike Command1Click, doesn't write them to the
    // store.
    if (ChkConf())
        RunManualDialog(m_verType, m_settings, {m_settings.exeLocate, m_utcOffsetText}, this);
}

void frmConv::Command1Click()
{
    if (!ChkConf())
        return;
    // Storing comes before automatic start, tray and timer, so a failure leaves those three as
    // they were and the window open.
    if (!m_settings.Store(m_store)) {
        // Going to the tray would let the user believe the settings were kept.
        ShowMsg(QStringLiteral("確定"), QStringLiteral("設定を保存できませんでした。"), 10);
        return;
    }
    if (m_settings.convTimTp == Timing::NextDay)
        ShowNextDate();
    ShowReport(VersionLine(m_environment.iisVersion, m_check.convlogVersion), ReportColour::Blue);
    if (Check1->isChecked())
        SetAutoRun(m_environment.system.programDir);
    else
        DelAutoRun();
    // The result isn't needed: without a tray the window stays visible, and the timer runs either
    // way.
    m_tray->Hide();
    if (m_settings.convTimTp != Timing::Never)
        StartTimer();
}

void frmConv::ShowAbout()
{
    frmAbout dialog(ConverterProductInfo(), OsLine(m_environment.system), m_services.openWithShell, this);
    dialog.exec();
}

void frmConv::mnuEnvClick()
{
    m_tray->Show();
    // No daily run is to start while the settings are being edited; Command1Click starts the timer
    // again.
    Timer1->stop();
}

// Shared by Command2, the tray menu and the close box. A second call does no harm to the icon, as
// Remove resets its pointer.
void frmConv::EndProgram()
{
    m_tray->Remove();
    hide();
    m_services.endProgram();
}

bool frmConv::ChkConf()
{
    // Asks just for the specified option of a pair; if it isn't checked, the default counts.
    const auto choice = [this](int specifiedOption) {
        return Option1[specifiedOption]->isChecked() ? LocationChoice::Specified : LocationChoice::Default;
    };
    ConfEntries entries;
    entries.verType = m_verType;
    entries.selectedType = Combo1[int(m_verType)]->currentIndex();
    entries.logChoice = choice(1);
    entries.logText = txtLog[0]->text();
    entries.outputChoice = choice(3);
    entries.outputText = txtLog[1]->text();
    entries.timing = Option1[4]->isChecked() ? Timing::Never : Timing::NextDay;
    entries.timeText = txtGo->text();
    entries.exeChoice = choice(9);
    entries.exeText = txtLog[2]->text();
    entries.autoStart = Check1->isChecked();
    // The qualified name is needed because the member function of the same name hides the free
    // one.
    const ChkConfResult result = quilvo::ChkConf(entries, m_environment, m_settings);
    // After loading, Option1Click also moves the focus to the entry and fills it if empty, which
    // leads the user to the place to correct.
    const auto select = [this](int option) {
        Option1[option]->setChecked(true);
        Option1Click(option);
    };
    // Acts on fix alone, whatever ok says.
    switch (result.fix) {
    case ConfFix::None:
        break;
    case ConfFix::FocusTypeList:
        Combo1[int(m_verType)]->setFocus();
        break;
    case ConfFix::SelectLogSpecified:
        select(1);
        break;
    case ConfFix::SelectOutputSpecified:
        select(3);
        break;
    case ConfFix::SelectExeSpecified:
        select(9);
        break;
    case ConfFix::FocusExeText:
        txtLog[2]->setFocus();
        break;
    }
    return result.ok;
}

void frmConv::ChkW3CTime()
{
    // The stored time stands in when the entry holds no valid one.
    const W3cTimeRule rule = quilvo::ChkW3CTime(Combo1[1]->currentIndex(), txtGo->text(), m_settings.convTime);
    txtGo->setText(rule.entryText);
    txtGo->setToolTip(rule.toolTip);
}

void frmConv::ShowNextDate()
{
    // An entry that can't be read doesn't blank the label; the date then follows the stored time.
    const QTime time = ParseTimeEntry(txtGo->text()).value_or(m_settings.convTime);
    lbLog[2]->setText(NextDateText(Now(), time));
}

void frmConv::ShowReport(const QString &text, ReportColour colour)
{
    lbMsg->setText(text);
    Coloured(lbMsg, colour == ReportColour::Blue ? QColor(Qt::blue) : QColor(Qt::red));
}

// The plan comes from m_settings and m_verType, not from the entries, so text typed since has no
// effect on it. It is set before the timer starts.
void frmConv::StartTimer()
{
    DailyPlan plan;
    plan.convTime = m_settings.convTime;
    plan.convTyp = m_settings.convTyp;
    plan.verType = m_verType;
    plan.logLocate = m_settings.logLocate;
    plan.convLocate = m_settings.convLocate;
    plan.setup = {m_settings.exeLocate, m_utcOffsetText};
    Timer1->setPlan(plan);
    Timer1->start();
}

QDateTime frmConv::Now() const
{
    // ProgramServices leaves clock empty, which means the system time; a clock passed in takes its
    // place here and in Timer1.
    return m_services.clock ? m_services.clock() : QDateTime::currentDateTime();
}

void frmConv::changeEvent(QEvent *event)
{
    // The window may have stood open past midnight or past the processing time, so the date is
    // worked out anew when it becomes active. isActiveWindow leaves out the change that
    // deactivates it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_settings.convTimTp == Timing::NextDay)
        ShowNextDate();
    QWidget::changeEvent(event);
}

void frmConv::closeEvent(QCloseEvent *event)
{
    event->accept();
    // RunConverter turns off quitting with the last window, so closing alone would leave the
    // program running.
    EndProgram();
}

} // namespace quilvo::converter
