/*
 * Drives the analyzer's real windows over a sample log and saves a PNG of each view for the guide.
 * Prepare has to succeed first: the main window is built from the state, the store and the log
 * path it leaves behind. Each picture then goes through Save, and those taken by SaveWindow or
 * SaveModal are also searched for the work folder's path, which must not show in the guide.
 * Problems collect in m_errors, so a missing picture does not stop the tour, but Run returns true
 * only when that list is empty.
 */
#include "guide/ScreenTour.h"
#include "analyzer/browse/ListControlPanel.h"
#include "analyzer/browse/frmDataGrid.h"
#include "analyzer/import/PrgFrm.h"
#include "analyzer/shell/MainToolBar.h"
#include "analyzer/shell/frmMain.h"
#include "analyzer/state/AnalyzerSettings.h"
#include "common/Platform.h"
#include "guide/ModalGrab.h"
#include "guide/SampleLog.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QToolBar>

namespace quilvo::guide {
namespace {

// The main window's size in the pictures, in twips (960 × 640 pixels at 96 dpi).
constexpr int kMainWidthTwips = 14400;
// A pixel at 96 dpi is 15 twips: 14400 / 15 = 960 and 9600 / 15 = 640.
constexpr int kMainHeightTwips = 9600;
// The tally windows in the order of the list window's buttons.
const QStringList kTallyShots{QStringLiteral("tally-url"), QStringLiteral("tally-url-time"),
                              QStringLiteral("tally-weekday-hour"), QStringLiteral("tally-client-url")};

// QSettings::setPath affects only objects created afterwards, so this has to run before the
// SettingsStore is made.
void PointSettingsAt(const QString &directory)
{
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, directory + QStringLiteral("user"));
        QSettings::setPath(format, QSettings::SystemScope, directory + QStringLiteral("system"));
    }
}

// The open menus side by side, tops aligned, with a gap between them.
QImage SideBySide(const QList<QImage> &pictures)
{
    constexpr int kGap = 12;
    int width = 0;
    int height = 0;
    for (const QImage &picture : pictures) {
        width += picture.width() + kGap;
        height = std::max(height, picture.height());
    }
    // Each picture added a gap, so the last one is taken off again: widths 100 and 150 sum to 112
    // + 162 = 274, and the sheet is 262 wide. With no pictures the width would be -12; the lower
    // bound of 1 keeps the image valid for the painter.
    QImage sheet(std::max(width - kGap, 1), std::max(height, 1), QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    int left = 0;
    for (const QImage &picture : pictures) {
        painter.drawImage(left, 0, picture);
        left += picture.width() + kGap;
    }
    return sheet;
}

} // namespace

// The work folder is made absolute and ends in a slash, so subfolders are simply appended; outDir
// stays as given and Save adds the slash.
ScreenTour::ScreenTour(const QString &workDir, const QString &outDir)
    : m_workDir(QDir(workDir).absolutePath() + QLatin1Char('/')), m_outDir(outDir)
{
}

// m_main is still null when Prepare failed, since Run returns before creating it.
ScreenTour::~ScreenTour()
{
    if (m_main)
        m_main->close(); // its shutdown stores into the temporary settings only
}

bool ScreenTour::Run()
{
    if (!Prepare())
        return false;
    ShootProgress();
    m_main = std::make_unique<frmMain>(m_state, *m_store, QStringList{m_logPath});
    m_main->Load();
    // The command line (the import, then the all-address list) runs queued.
    QCoreApplication::sendPostedEvents(m_main.get(), QEvent::MetaCall);
    // list ends up null both when no window is active and when the active one holds something
    // other than a list.
    QMdiSubWindow *window = m_main->mdiArea()->activeSubWindow();
    auto *list = window ? qobject_cast<frmDataGrid *>(window->widget()) : nullptr;
    if (!list) {
        m_errors.append(QStringLiteral("the import opened no list window"));
        return false;
    }
    ShootMainWindow();
    SaveWindow(*list, QStringLiteral("list-window"));
    ShootMenus();
    ShootTallies(*list);
    ShootDialogs();
    return m_errors.isEmpty();
}

bool ScreenTour::Prepare()
{
    const QString appDir = m_workDir + QStringLiteral("app/");
    const QString tempDir = m_workDir + QStringLiteral("tmp/");
    for (const QString &directory : {appDir, tempDir, m_outDir}) {
        if (!QDir().mkpath(directory)) {
            m_errors.append(QStringLiteral("cannot create ") + directory);
            return false;
        }
    }
    PointSettingsAt(m_workDir + QStringLiteral("settings/"));
    m_state = MakeApplicationState(appDir, tempDir, {});
    m_store = std::make_unique<SettingsStore>(kAnalyzerApplication);
    const QString section = QLatin1String(settings::kSettings);
    m_store->Write(section, QStringLiteral("OpenFlg"), QStringLiteral("0"));
    m_store->Write(section, QStringLiteral("MainLeft"), QStringLiteral("0"));
    m_store->Write(section, QStringLiteral("MainTop"), QStringLiteral("0"));
    m_store->Write(section, QStringLiteral("MainWidth"), QString::number(kMainWidthTwips));
    m_store->Write(section, QStringLiteral("MainHeight"), QString::number(kMainHeightTwips));
    // As installed with the converter beside the analyzer: its entries are usable.
    QFile converter(appDir + platform::ProgramFileName(QStringLiteral("zarvic")));
    // Opening creates the file, and it stays empty.
    if (!converter.open(QIODevice::WriteOnly)) {
        m_errors.append(QStringLiteral("cannot create ") + converter.fileName());
        return false;
    }
    m_logPath = tempDir + QStringLiteral("nc2404.log");
    if (!WriteSampleLog(m_logPath)) {
        m_errors.append(QStringLiteral("cannot write ") + m_logPath);
        return false;
    }
    return true;
}

void ScreenTour::ShootProgress()
{
    QWidget owner;
    owner.resize(640, 400);
    PrgFrm dialog(&owner);
    dialog.ShowCentred();
    // The second file of a mixed import, a W3C log, where a reader keeps logs.
    dialog.StartFile(2, 2, QStringLiteral("/var/log/iis/u_ex240414.log"));
    dialog.ShowProgress(45, 752);
    SaveWindow(dialog, QStringLiteral("progress"));
}

void ScreenTour::ShootMainWindow()
{
    SaveWindow(*m_main, QStringLiteral("main-window"));
    // The toolbar as wide as its buttons and switch, without the empty rest of the bar.
    QToolBar &toolBar = *m_main->toolBar();
    // With the rightmost child ending at x = 400 the picture is cut to 404 pixels, a narrow margin
    // included.
    Save(GrabSettled(toolBar).copy(0, 0, toolBar.childrenRect().right() + 4, toolBar.height()), QStringLiteral("toolbar"));
}

void ScreenTour::ShootMenus()
{
    QList<QImage> pictures;
    for (QAction *entry : m_main->menuBar()->actions()) {
        QMenu *menu = entry->menu();
        if (!menu || menu == m_main->menus().mnuWindow)
            continue; // the window menu lists the open windows only
        // popup returns at once, unlike exec, so the menu can be grabbed right here without
        // GrabModal.
        menu->popup(m_main->mapToGlobal(QPoint(0, 0)));
        pictures.append(GrabSettled(*menu));
        menu->hide();
    }
    Save(SideBySide(pictures), QStringLiteral("menus"));
}

void ScreenTour::ShootTallies(frmDataGrid &list)
{
    // Name i belongs to button i, so kTallyShots must keep the order of cmdQ and not be longer
    // than it.
    for (int i = 0; i < int(kTallyShots.size()); ++i)
        SaveModal(kTallyShots[i], [&list, i] { list.panel()->cmdQ[size_t(i)]->click(); });
}

void ScreenTour::ShootDialogs()
{
    // An entry that opens no window gives a null picture, which Save records under that name; the
    // next dialog is still tried.
    const MainMenus &menus = m_main->menus();
    SaveModal(QStringLiteral("period"), [&menus] { menus.mnuViewWWWday->trigger(); });
    SaveModal(QStringLiteral("options-display"), [&menus] { menus.mnu_O_o[0]->trigger(); });
    SaveModal(QStringLiteral("options-tally"), [&menus] { menus.mnu_O_o[1]->trigger(); });
    SaveModal(QStringLiteral("about"), [&menus] { menus.mnuHelpAbout->trigger(); });
}

void ScreenTour::SaveModal(const QString &name, const std::function<void()> &open)
{
    // The check runs as GrabModal's inspect step because the window is closed by the time the
    // picture comes back.
    Save(GrabModal(open, [this, &name](QWidget &window) { CheckNoWorkPath(window, name); }), name);
}

void ScreenTour::SaveWindow(QWidget &window, const QString &name)
{
    Save(GrabSettled(window), name);
    CheckNoWorkPath(window, name);
}

void ScreenTour::CheckNoWorkPath(const QWidget &window, const QString &name)
{
    // Qt's own paths use slashes, but a window may show the system's form: on Windows C:/work/ can
    // appear as C:\work\, so both are looked for.
    const QString native = QDir::toNativeSeparators(m_workDir);
    for (const QString &text : ShownTexts(window)) {
        if (text.contains(m_workDir) || text.contains(native))
            m_errors.append(name + QStringLiteral(": shows the work folder in \"") + text + QLatin1Char('"'));
    }
}

void ScreenTour::Save(const QImage &picture, const QString &name)
{
    const QString path = m_outDir + QLatin1Char('/') + name + QStringLiteral(".png");
    if (picture.isNull())
        m_errors.append(name + QStringLiteral(": the window did not appear"));
    // Opaque, as on the screen: a PDF then needs no transparency mask.
    else if (!picture.convertToFormat(QImage::Format_RGB32).save(path))
        m_errors.append(QStringLiteral("cannot write ") + path);
}

} // namespace quilvo::guide
