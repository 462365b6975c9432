/*
 * Connects the analyzer's commands to the objects that carry them out and runs the window from
 * start to shutdown. The constructor builds the bars and command objects and makes the
 * connections; Load() then fills m_settings and m_view, shows the window and queues the command
 * line. Toolbar buttons trigger the menu entries, so both share one path. A session in m_server
 * diverts log import, append and tallies to the server, while m_state.DataState decides where
 * saving goes. closeEvent() writes m_settings back, so Load() has to run before the window is
 * closed, or unloaded values would be stored.
 */
#include "analyzer/shell/frmMain.h"
#include "analyzer/browse/ViewCommands.h"
#include "analyzer/browse/frmDataGrid.h"
#include "analyzer/dbfiles/MdbOpenCommand.h"
#include "analyzer/dbfiles/SaveCommands.h"
#include "analyzer/dbfiles/WorkingFiles.h"
#include "analyzer/import/LogAppendCommand.h"
#include "analyzer/import/LogOpenCommand.h"
#include "analyzer/logdb/FileAppendTarget.h"
#include "analyzer/options/frmOptions.h"
#include "analyzer/options/frmOptions2.h"
#include "analyzer/output/CommonDialog.h"
#include "analyzer/output/HardCopy.h"
#include "analyzer/output/OutputCommand.h"
#include "analyzer/output/frmPing.h"
#include "analyzer/shell/CommandLineFiles.h"
#include "analyzer/shell/EnvironmentReset.h"
#include "analyzer/shell/HelpGuide.h"
#include "analyzer/shell/MainPlacement.h"
#include "analyzer/shell/MainStatusBar.h"
#include "analyzer/shell/MainToolBar.h"
#include "analyzer/shell/MdiArrange.h"
#include "analyzer/shell/ServerCommands.h"
#include "analyzer/connect/frmConnect.h"
#include "analyzer/shell/ServerSession.h"
#include "analyzer/shell/WindowListMenu.h"
#include "analyzer/shell/frmAbout.h"
#include "analyzer/state/ApplicationState.h"
#include "analyzer/state/SaveFileText.h"
#include "analyzer/tally/TallyWindows.h"
#include "common/General.h"
#include "common/Platform.h"
#include "common/SettingsStore.h"
#include "common/UtcOffset.h"
#include "common/gui/ShellOpen.h"
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>

namespace quilvo {
namespace {
const QString kCaption = QStringLiteral("Quilvo(NCSA)");
const QString kConverterBase = QStringLiteral("zarvic");
} // namespace

// m_menus and m_area are used to build m_windowList. Members are initialised in the order the
// class declares them, so both have to stay declared before it.
frmMain::frmMain(ApplicationState &state, SettingsStore &store, const QStringList &commandLine, QWidget *parent)
    : QMainWindow(parent), m_state(state), m_store(store), m_commandLine(commandLine), m_area(new QMdiArea(this)),
      m_menus(this), m_toolBar(new MainToolBar(this)), m_status(new MainStatusBar(this)),
      m_windowList(new WindowListMenu(m_menus.mnuWindow, m_area, this))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(kCaption);
    m_area->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(m_area);
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    setStatusBar(m_status);
    // Built before ConnectToolBar(), which hands the toolbar's actions and buttons to connect().
    m_toolBar->Build();
    ConnectToolBar();
    ConnectFileAndViewMenus();
    ConnectSettingsToolsAndWindowMenus();
    ConnectHelpMenu();
    // Everything below depends on this object: the output and server commands take its context(),
    // and ConnectViewCommands() connects to it. That is why the view commands are connected apart
    // from the other menus.
    m_viewCommands = new ViewCommands(*this, m_view, m_store);
    // The print function owns its CommonDialog through a shared pointer, so each hard copy made
    // from this window uses the same dialog object.
    m_output = std::make_unique<OutputCommand>(
        m_viewCommands->context(), [this](const QString &target) { return OpenWithShell(target); },
        [this, printer = std::make_shared<CommonDialog>()](QWidget &window) {
            PrintHardCopy(window, *printer, HardCopyOptionsOf(m_viewCommands->context()));
        });
    // m_server is still null here; the owning pointer itself is handed over, not a session.
    // ServerCommands is declared after m_server and is therefore destroyed before it.
    m_serverCommands = std::make_unique<ServerCommands>(*this, m_viewCommands->context(), m_server);
    ConnectViewCommands();
}

// Left to Qt, the area and its windows would be deleted by the base class destructor, when the
// members of this class are already gone. subWindowList() returns a list of its own, so windows
// leaving the area during the deletion do not disturb it.
frmMain::~frmMain()
{
    // The list windows refer to the state members; they go before them.
    qDeleteAll(m_area->subWindowList());
}

void frmMain::Load()
{
    // DefaultDir serves as the default of the three directory settings, so m_state has to hold it
    // before Load() is called.
    m_settings = AnalyzerSettings::Load(m_store, m_state.DefaultDir);
    m_view.ListWindowState = ListWindowShowFromValue(m_settings.cWinSize);
    m_view.PrivateAddressList = m_settings.privateIp;
    // Applied before show(), so the window appears at its place and does not jump there.
    ApplyPlacement(*this, PlacementAtLoad(m_settings));
    ApplyStartSettings();
    ApplyDirectoryFallbacks();
    m_state.DisplayedFields = SetDisplayedFields(m_settings.ryakuField);
    m_state.NotExtList = NotExtList::GetNotExtList(m_settings.flg, m_settings.typ, m_settings.hpc, m_state.NotExtList);
    ToolMake();
    m_state.UtcOffsetText = SetUtcOffset();
    show();
    m_status->SetPanel2(NoSaveFileText());
    // As long as this value stands, opening the File menu leaves the append entry disabled.
    m_state.DataState = DataSource::Nothing;
    // Queued: an Abort in the import closes the window, which ends the
    // program only once the event loop runs.
    QMetaObject::invokeMethod(this, &frmMain::RunCommandLine, Qt::QueuedConnection);
}

// Check1 and mnuViewDataOK show one and the same switch, so they are enabled together. The save
// commands are not part of this group; ToolMake() and EnableSaveCommands() handle them.
void frmMain::ToolOn(bool enable)
{
    for (QPushButton *button : m_toolBar->ToolCmd)
        button->setEnabled(enable);
    m_toolBar->Check1->setEnabled(enable);
    for (QAction *entry : m_menus.viewCommands())
        entry->setEnabled(enable);
    m_menus.mnuViewDataOK->setEnabled(enable);
}

// One button answers for the whole group, which holds because ToolOn() sets all its members alike.
// Enabling a single button elsewhere would break this.
bool frmMain::ToolsEnabled() const
{
    return m_toolBar->ToolCmd[0]->isEnabled();
}

bool frmMain::NormalAccessOnly() const
{
    return m_toolBar->Check1->isChecked();
}

// Runs closeEvent() and with it the whole shutdown, unlike EndProcess(), which stores nothing.
void frmMain::CloseProgram()
{
    close();
}

void frmMain::SetRecordText(const QString &text)
{
    m_status->SetPanel1(text);
}

void frmMain::SetSaveFileText(const QString &text)
{
    m_status->SetPanel2(text);
}

// The two parts are joined without a separator, so AppDir has to end with one.
QString frmMain::ConverterProgram() const
{
    return m_state.AppDir + platform::ProgramFileName(kConverterBase);
}

// Undoes the disabling done by ToolMake() at load. The toolbar action and the menu entry both have
// to be enabled, since the button works by triggering the entry.
void frmMain::EnableSaveCommands()
{
    m_toolBar->save->setEnabled(true);
    m_menus.mnuFileSave->setEnabled(true);
    m_menus.mnuFileSaveAs->setEnabled(true);
}

void frmMain::SetLoadedCaption()
{
    setWindowTitle(kCaption + QLatin1Char(':'));
}

void frmMain::RunAllAddressView()
{
    m_viewCommands->RunView(ViewKind::AllAddresses);
}

void frmMain::LogOpen(LoadMode mode)
{
    // While a server is connected the logs go into its table.
    if (m_server)
        LogOpenCommand(*this, m_serverCommands->ImportTarget()).Run(mode);
    else
        LogOpenCommand(*this).Run(mode);
}

// Expects DataState to be SavedFile or Server, the condition under which the File menu enables the
// entry. Without a session the logs go into the file named by DbName.
void frmMain::LogAppend()
{
    if (m_server) {
        m_serverCommands->AppendLogs();
        return;
    }
    FileAppendTarget target(m_state.DbName);
    LogAppendCommand(*this, target).Run();
}

// The opening is passed as a callback, so ServerCommands decides when it runs.
void frmMain::MdbOpen(LoadMode mode)
{
    m_serverCommands->OpenFileInstead([this, mode] { MdbOpenCommand(*this).Run(mode); });
}

bool frmMain::OpenWithShell(const QString &target)
{
    return platform::OpenWithShell(target);
}

void frmMain::EndProcess()
{
    // Not close(): the shutdown would store the deleted settings again.
    platform::EndProcessNow(0);
}

void frmMain::ConnectFileAndViewMenus()
{
    // The lambdas call the virtual functions only when an entry is triggered. An override in a
    // derived class is therefore reached, although the connections are made in the constructor.
    connect(m_menus.mnuFileOpen, &QAction::triggered, this, [this] { LogOpen(LoadMode::Interactive); });
    connect(m_menus.mnuFileAppend, &QAction::triggered, this, [this] { LogAppend(); });
    // Logs are added in place only to a saved file opened as it is or a server, never to a working file.
    connect(m_menus.mnuFile, &QMenu::aboutToShow, this, [this] {
        m_menus.mnuFileAppend->setEnabled(m_state.DataState == DataSource::SavedFile ||
                                          m_state.DataState == DataSource::Server);
    });
    connect(m_menus.mnuFileOpen2, &QAction::triggered, this, [this] { MdbOpen(LoadMode::Interactive); });
    connect(m_menus.mnuFileConnect, &QAction::triggered, this,
            [this] {
                // The timeout is read when the callback runs, so a value changed in m_settings
                // applies to the next connection without connecting the signal again.
                m_serverCommands->Connect(
                    [this] { return ConnectToServer(this, m_store, std::chrono::seconds(m_settings.serverTimeout)); });
            });
    connect(m_menus.mnuFileSave, &QAction::triggered, this, [this] {
        // Decided at the moment of the click by where the loaded data comes from, not by m_server
        // as in LogOpen().
        if (m_state.DataState == DataSource::Server)
            m_serverCommands->Save();
        else
            SaveCommands(*this).Save();
    });
    connect(m_menus.mnuFileSaveAs, &QAction::triggered, this, [this] {
        if (m_state.DataState == DataSource::Server)
            m_serverCommands->SaveAs();
        else
            SaveCommands(*this).SaveAs();
    });
    connect(m_menus.mnuFileExit, &QAction::triggered, this, &QWidget::close);
    // The menu entry turns the switch over; the switch then ticks the entry.
    connect(m_menus.mnuViewDataOK, &QAction::triggered, this,
            [this](bool checked) { m_toolBar->Check1->setChecked(checked); });
    // triggered() carries the entry's new checked state, which goes straight into setVisible(): a
    // tick shows the bar, removing it hides the bar.
    connect(m_menus.mnuViewToolbar, &QAction::triggered, m_toolBar, &QWidget::setVisible);
    connect(m_menus.mnuViewStatusBar, &QAction::triggered, m_status, &QWidget::setVisible);
}

void frmMain::ConnectViewCommands()
{
    const std::array<std::pair<QAction *, ViewKind>, 5> views{{
        {m_menus.mnuViewDataWWW, ViewKind::AllAddresses},
        {m_menus.mnuViewPrivate, ViewKind::PrivateAddresses},
        {m_menus.mnuViewGlobal, ViewKind::GlobalAddresses},
        {m_menus.mnuViewDataWWW2, ViewKind::SpecifiedAddress},
        {m_menus.mnuViewDataWWWErr, ViewKind::AccessErrors},
    }};
    // kind is copied into the lambda because views no longer exists when an entry is triggered.
    for (const auto &[entry, kind] : views)
        connect(entry, &QAction::triggered, m_viewCommands, [this, kind = kind] { m_viewCommands->RunView(kind); });
    connect(m_menus.mnuViewWWWday, &QAction::triggered, m_viewCommands, &ViewCommands::RunPeriod);
    // Slots run in the order they were connected. ConnectToolBar() came first, so the menu entry
    // already shows the new state when SwitchChanged() runs.
    connect(m_toolBar->Check1, &QCheckBox::toggled, m_viewCommands, &ViewCommands::SwitchChanged);
    const auto output = [this](QWidget &window) { m_output->Run(window); };
    // tallies() is called for each request, so a new tally window counts the server connected at
    // that moment, or the file when there is none.
    connect(m_viewCommands, &ViewCommands::tallyRequested, this,
            [this, output](int index) { OpenTallyWindow(index, m_viewCommands->context(), this, output, tallies()); });
    connect(m_viewCommands, &ViewCommands::outputRequested, this, output);
}

StoreTalliesOpener frmMain::tallies() const
{
    return m_server ? m_server->talliesOpener(m_settings.serverTimeout) : StoreTalliesOpener{};
}

void frmMain::ConnectSettingsToolsAndWindowMenus()
{
    connect(m_menus.mnu_O_o[0], &QAction::triggered, this,
            [this] { RunDisplayOptions(this, m_settings, m_state, m_view, m_store); });
    connect(m_menus.mnu_O_o[1], &QAction::triggered, this,
            [this] { RunTallyOptions(this, m_settings, m_state, m_store); });
    // Changes m_settings only; the value reaches the store at shutdown. setChecked() does not emit
    // triggered(), so ApplyStartSettings() does not come through here.
    connect(m_menus.mnu_O_bak, &QAction::triggered, this,
            [this](bool checked) { m_settings.prnBackC = checked ? 1 : 0; });
    connect(m_menus.mnu_O_init, &QAction::triggered, this,
            [this] { ResetEnvironment(m_store, [this] { EndProcess(); }); });
    connect(m_menus.mnu_T_c, &QAction::triggered, this, &frmMain::StartConverter);
    for (const auto &[entry, mode] :
         {std::pair{m_menus.mnu_T_p, PingMode::Ping}, std::pair{m_menus.mnu_T_t, PingMode::Tracert}}) {
        connect(entry, &QAction::triggered, this, [this, mode = mode] {
            PingContext context{m_settings, m_state.TempDir, m_state.OsName};
            RunPingDialog(mode, context, this);
        });
    }
    connect(m_menus.mnuWindowCascade, &QAction::triggered, m_area, &QMdiArea::cascadeSubWindows);
    connect(m_menus.mnuWindowTileHorizontal, &QAction::triggered, this, [this] { TileStacked(*m_area); });
    connect(m_menus.mnuWindowTileVertical, &QAction::triggered, this, [this] { TileSideBySide(*m_area); });
    connect(m_menus.mnuWindowArrangeIcons, &QAction::triggered, this, [this] { ArrangeIcons(*m_area); });
}

void frmMain::ConnectHelpMenu()
{
    // Goes through the virtual member and not directly to the platform function, so an override
    // also covers the guide and the home page link.
    const ShellOpener open = [this](const QString &target) { return OpenWithShell(target); };
    connect(m_menus.mnuHelpSearch, &QAction::triggered, this,
            [this, open] { OpenGuide(m_state.AppDir, AnalyzerProductInfo().homePage, open); });
    connect(m_menus.mnuHelpAbout, &QAction::triggered, this, [this, open] { ShowAbout(*this, open); });
}

// QAction::trigger() does nothing on a disabled action. A button therefore works only while its
// menu entry is enabled too, and code that enables one has to enable the other.
void frmMain::ConnectToolBar()
{
    connect(m_toolBar->open, &QAction::triggered, m_menus.mnuFileOpen, &QAction::trigger);
    connect(m_toolBar->open2, &QAction::triggered, m_menus.mnuFileOpen2, &QAction::trigger);
    connect(m_toolBar->server, &QAction::triggered, m_menus.mnuFileConnect, &QAction::trigger);
    connect(m_toolBar->save, &QAction::triggered, m_menus.mnuFileSave, &QAction::trigger);
    connect(m_toolBar->convert, &QAction::triggered, m_menus.mnu_T_c, &QAction::trigger);
    const auto commands = m_menus.viewCommands();
    // Button i starts view command i, so ToolCmd and viewCommands() have to keep the same order,
    // and ToolCmd needs at least as many elements. Reordering one alone would make buttons start
    // the wrong view.
    for (std::size_t i = 0; i < commands.size(); ++i)
        connect(m_toolBar->ToolCmd[i], &QPushButton::clicked, commands[i], &QAction::trigger);
    // The two-way link with the menu entry does not run in circles: setChecked() emits toggled()
    // but not triggered(), and the entry writes to Check1 only on triggered().
    connect(m_toolBar->Check1, &QCheckBox::toggled, m_menus.mnuViewDataOK, &QAction::setChecked);
}

// Only 1 counts as on. A stored accessViewFlg of 2 leaves Check1 off and is written back as 0,
// because StoreSettings() reads the switch; a prnBackC of 2 is left as it is here. Turning Check1
// on emits toggled(), which also ticks the menu entry.
void frmMain::ApplyStartSettings()
{
    m_toolBar->Check1->setChecked(m_settings.accessViewFlg == 1);
    m_menus.mnu_O_bak->setChecked(m_settings.prnBackC == 1);
}

// The replacement is made in m_settings, so it is also what closeEvent() stores. A folder that
// cannot be written in this run is thus replaced for the following runs as well.
void frmMain::ApplyDirectoryFallbacks()
{
    if (!DirWritable(m_settings.dataPath))
        m_settings.dataPath = m_state.TempDir;
    if (!DirWritable(m_settings.dataPath2))
        m_settings.dataPath2 = m_state.DefaultDir;
    if (!DirWritable(m_settings.csvPath))
        m_settings.csvPath = m_state.DefaultDir;
}

void frmMain::ToolMake()
{
    m_toolBar->save->setEnabled(false);
    m_menus.mnuFileSave->setEnabled(false);
    m_menus.mnuFileSaveAs->setEnabled(false);
    // Looked up once per load. If the program disappears later, the commands stay enabled and
    // StartConverter() reports the failed start.
    const bool converterPresent = FileExists(ConverterProgram());
    m_toolBar->convert->setEnabled(converterPresent);
    m_menus.mnu_T_c->setEnabled(converterPresent);
    ToolOn(false);
}

// Files on the command line take precedence over openFlg, which is looked at only when none were
// given. The entry is then triggered as if by the user, which leads to LogOpen() in interactive
// mode.
void frmMain::RunCommandLine()
{
    switch (GetCmdFiles(m_commandLine, m_state.FileList)) {
    case CmdFiles::Log:
        LogOpen(LoadMode::CommandLine);
        break;
    case CmdFiles::Mdb:
        MdbOpen(LoadMode::CommandLine);
        break;
    case CmdFiles::None:
        if (m_settings.openFlg == 1)
            m_menus.mnuFileOpen->trigger();
        break;
    }
}

void frmMain::StartConverter()
{
    const QString program = ConverterProgram();
    if (!platform::StartDetached(program))
        ShowMsg(QStringLiteral("ﾛｸﾞ変換"), program + QStringLiteral(" を起動できませんでした。"), 10);
}

// The order matters: the children close while the settings and the data are still in place, the
// placement is taken before StoreSettings() writes it, and the working file goes last, after the
// windows showing data have been closed. The event is accepted in any case, so a child cannot keep
// the program open.
void frmMain::closeEvent(QCloseEvent *event)
{
    CloseChildWindows();
    PlacementAtClose(m_settings, ShowStateOf(*this), CurrentPlacement(*this));
    StoreSettings();
    DeleteWorkingFile();
    event->accept();
}

void frmMain::CloseChildWindows()
{
    // First loaded first, so each child stores its own settings before the main window does.
    for (QMdiSubWindow *child : m_area->subWindowList(QMdiArea::CreationOrder))
        child->close();
}

// The switch and the list window state live outside m_settings while the program runs, so they are
// copied back before the write. The cast reverses ListWindowShowFromValue() in Load().
void frmMain::StoreSettings()
{
    m_settings.accessViewFlg = m_toolBar->Check1->isChecked() ? 1 : 0;
    m_settings.cWinSize = static_cast<int>(m_view.ListWindowState);
    m_settings.StoreAtShutdown(m_store);
}

void frmMain::DeleteWorkingFile()
{
    // With their journals: nothing of a run stays in the work folder.
    RemoveWorkingFiles(m_state);
}

} // namespace quilvo
