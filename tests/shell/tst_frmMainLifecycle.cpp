// The main window's placement, directory fallbacks, child windows and shutdown.
#include "MainWindowFixture.h"
#include "common/Twips.h"
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

using namespace quilvo;
using namespace quilvo::test;

namespace {

// Checks what the main window carries from one run to the next and cleans up at its end:
// placement, folders, working files and child windows. Each test seeds the store or the state,
// opens a window and then looks at the window, the disk or, after close, the stored settings.
// ChildProbe is a child window that looks into the settings store at the moment it closes, which
// shows whether the main window had already written its own state.
class ChildProbe : public QWidget {
public:
    ChildProbe(const QString &name, QStringList &log, const SettingsStore &store)
        : m_name(name), m_log(log), m_store(store)
    {
        setWindowTitle(name);
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // An empty WinState means that the main window has not stored yet. This works only in a
        // test that does not seed WinState itself.
        const bool stored = !m_store.Read(kSettings, QStringLiteral("WinState")).isEmpty();
        m_log.append(m_name + (stored ? QStringLiteral(" after store") : QStringLiteral(" before store")));
        // The base class accepts the event, so the child really closes and the main window's close
        // can go on.
        QWidget::closeEvent(event);
    }

private:
    QString m_name;
    // The log belongs to the test and must outlive the probe, so it is declared before the window
    // that owns the children.
    QStringList &m_log;
    const SettingsStore &m_store;
};

} // namespace

class TestFrmMainLifecycle : public QObject {
    Q_OBJECT
private slots:
    void placementAtLoad_data();
    void placementAtLoad();
    void normalClosePlacementRoundTrip();
    void maximisedCloseKeepsStoredPlacement();
    void directoryFallbacks();
    void foldersStartInDefaultDir();
    void shutdownDeletesWorkingFileOnly();
    void childWindowsCloseFirst();
    void tiling_data();
    void tiling();
    void windowMenuListsChildren();
};

void TestFrmMainLifecycle::placementAtLoad_data()
{
    QTest::addColumn<QString>("winState");
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<QRect>("normalTwips");
    // Left, top, width and height in twips, the same figures that placementAtLoad writes to the
    // store.
    const QRect stored(1500, 900, 9000, 6000);
    QTest::newRow("no stored state") << QString() << false << QRect(1000, 1000, 10410, 6800);
    QTest::newRow("normal") << "0" << false << stored;
    // A window closed while minimised must not come back that way; it opens normal at the stored
    // place.
    QTest::newRow("minimised opens normal") << "1" << false << stored;
    // The rectangle stays empty because a maximised window returns before it is compared.
    QTest::newRow("maximised") << "2" << true << QRect();
    // A state other than 0, 1 or 2 makes the load pass over the stored rectangle too, although it
    // was written.
    QTest::newRow("unknown keeps the design") << "5" << false << QRect(165, 855, 10290, 6105);
}

void TestFrmMainLifecycle::placementAtLoad()
{
    QFETCH(QString, winState);
    QFETCH(bool, maximised);
    QFETCH(QRect, normalTwips);
    Fixture f;
    // For the row without a state nothing at all is written, so the window meets missing keys and
    // not empty values.
    if (!winState.isEmpty()) {
        f.store.Write(kSettings, QStringLiteral("WinState"), winState);
        f.store.Write(kSettings, QStringLiteral("MainLeft"), QStringLiteral("1500"));
        f.store.Write(kSettings, QStringLiteral("MainTop"), QStringLiteral("900"));
        f.store.Write(kSettings, QStringLiteral("MainWidth"), QStringLiteral("9000"));
        f.store.Write(kSettings, QStringLiteral("MainHeight"), QStringLiteral("6000"));
    }
    auto window = f.Open();
    QCOMPARE(window->isMaximized(), maximised);
    QVERIFY(!window->isMinimized());
    if (maximised)
        return;
    // Horizontal values convert with the horizontal resolution, vertical ones with the vertical.
    // At 96 dpi the stored 1500, 900, 9000 and 6000 become position 100, 60 and size 600 by 400.
    const double dx = window->logicalDpiX();
    const double dy = window->logicalDpiY();
    QCOMPARE(window->pos(), QPoint(TwipsToPixels(normalTwips.x(), dx), TwipsToPixels(normalTwips.y(), dy)));
    QCOMPARE(window->size(), QSize(TwipsToPixels(normalTwips.width(), dx), TwipsToPixels(normalTwips.height(), dy)));
}

void TestFrmMainLifecycle::normalClosePlacementRoundTrip()
{
    Fixture f;
    QRect geometry;
    {
        auto window = f.Open();
        window->move(40, 60);
        window->resize(600, 420);
        // Kept outside the block, since the first window is destroyed at its end. pos includes the
        // window frame and size does not, so the second window is measured with the same pair.
        geometry = QRect(window->pos(), window->size());
        window->close();
        QCOMPARE(f.Stored(QStringLiteral("WinState")), QStringLiteral("0"));
        // Compared as numbers, so the way the store writes them does not matter. At 96 dpi 40
        // pixels are 600 twips and 420 pixels are 6300.
        QCOMPARE(f.Stored(QStringLiteral("MainLeft")).toDouble(), PixelsToTwips(40, window->logicalDpiX()));
        QCOMPARE(f.Stored(QStringLiteral("MainHeight")).toDouble(), PixelsToTwips(420, window->logicalDpiY()));
    }
    auto again = f.Open();
    QCOMPARE(QRect(again->pos(), again->size()), geometry);
}

void TestFrmMainLifecycle::maximisedCloseKeepsStoredPlacement()
{
    Fixture f;
    f.store.Write(kSettings, QStringLiteral("WinState"), QStringLiteral("1"));
    // A fraction that whole pixels cannot reproduce: at 96 dpi 1234.5 twips are 82.3 pixels.
    // Finding the same text after the close proves that the value was left alone and not converted
    // back.
    f.store.Write(kSettings, QStringLiteral("MainLeft"), QStringLiteral("1234.5"));
    f.store.Write(kSettings, QStringLiteral("MainWidth"), QStringLiteral("8000"));
    auto window = f.Open();
    window->showMaximized();
    // The window system may apply the state later, so it is polled before closing; otherwise the
    // close could still see a normal window.
    QTRY_VERIFY(window->isMaximized());
    window->close();
    QCOMPARE(f.Stored(QStringLiteral("WinState")), QStringLiteral("2"));
    QCOMPARE(f.Stored(QStringLiteral("MainLeft")), QStringLiteral("1234.5"));
    QCOMPARE(f.Stored(QStringLiteral("MainWidth")), QStringLiteral("8000"));

    auto again = f.Open();
    QVERIFY(again->isMaximized());
}

void TestFrmMainLifecycle::directoryFallbacks()
{
    Fixture f;
    const QString gone = f.env.dir() + QStringLiteral("removed/");
    const QString kept = f.env.dir() + QStringLiteral("logs/");
    QVERIFY(QDir().mkpath(kept));
    // dataPath and CSVPath name the same missing folder, which shows that their fallbacks differ:
    // the first goes to TempDir, the second to DefaultDir. dataPath2 exists and must be kept.
    f.store.Write(kSettings, QStringLiteral("dataPath"), gone);
    f.store.Write(kSettings, QStringLiteral("dataPath2"), kept);
    f.store.Write(kSettings, QStringLiteral("CSVPath"), gone);
    f.state.DefaultDir = f.env.dir() + QStringLiteral("documents/");
    QVERIFY(QDir().mkpath(f.state.DefaultDir));
    auto window = f.Open();
    QCOMPARE(window->settings().dataPath, f.state.TempDir);
    QCOMPARE(window->settings().dataPath2, kept);
    QCOMPARE(window->settings().csvPath, f.state.DefaultDir);
    QVERIFY(QDir(kept).isEmpty()); // the probe file is gone again
    // Closing stores the folders in use, so the missing path is replaced in the settings as well.
    window->close();
    QCOMPARE(f.Stored(QStringLiteral("dataPath")), f.state.TempDir);
    QCOMPARE(f.Stored(QStringLiteral("dataPath2")), kept);
    QCOMPARE(f.Stored(QStringLiteral("CSVPath")), f.state.DefaultDir);
}

// A program folder that cannot be written (installed under /usr/bin): the save
// and CSV folders start in the default folder chosen for it instead.
void TestFrmMainLifecycle::foldersStartInDefaultDir()
{
    Fixture f;
    const QString documents = f.env.dir() + QStringLiteral("documents/");
    QVERIFY(QDir().mkpath(documents));
    // Replaces the whole state, so it has to come before Open and before any other change to
    // f.state.
    f.state = MakeApplicationState(f.state.AppDir, f.state.TempDir, {}, {}, documents);
    QCOMPARE(f.state.SaveFileName, documents + QStringLiteral("QuilvoN.mdb"));
    auto window = f.Open();
    QCOMPARE(window->settings().dataPath2, documents);
    QCOMPARE(window->settings().csvPath, documents);
}

// The working and merging files and their journals go at exit; the saved file stays.
void TestFrmMainLifecycle::shutdownDeletesWorkingFileOnly()
{
    Fixture f;
    const QString saved = f.state.AppDir + QStringLiteral("saved.mdb");
    auto window = f.Open();
    QStringList working;
    // Created after Open, so that their absence at the end is the work of the close and not of the
    // load.
    for (const char *name : {"logN.mdb", "logN.mdb-journal", "logN-merge.mdb", "logN-merge.mdb-journal"}) {
        working.append(f.state.WorkDir + QLatin1String(name));
        Touch(working.last());
    }
    Touch(saved);
    // The open database is now the saved file. A shutdown that deleted whatever DbName points to
    // would remove it and fail the last check.
    f.state.DbName = saved; // a saved file opened in place
    f.state.DataState = DataSource::SavedFile;
    window->close();
    for (const QString &file : working)
        QVERIFY2(!QFile::exists(file), qPrintable(file));
    QVERIFY(QFile::exists(saved));
}

void TestFrmMainLifecycle::childWindowsCloseFirst()
{
    Fixture f;
    QStringList log;
    auto window = f.Open();
    for (const QString &name : {QStringLiteral("first"), QStringLiteral("second")})
        window->mdiArea()->addSubWindow(new ChildProbe(name, log, f.store))->show();
    window->close();
    // Shows two things at once: the children close in the order they were added, and both do so
    // before the window stores its state.
    QCOMPARE(log, QStringList({"first before store", "second before store"}));
    // Without this, a window that stored nothing at all would also pass the comparison above.
    QCOMPARE(f.Stored(QStringLiteral("WinState")), QStringLiteral("0"));
}

void TestFrmMainLifecycle::tiling_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("stacked");
    // The entry named Horizontal puts the children one above the other, each over the full width.
    QTest::newRow("上下: one above the other") << "mnuWindowTileHorizontal" << true;
    QTest::newRow("左右: side by side") << "mnuWindowTileVertical" << false;
}

void TestFrmMainLifecycle::tiling()
{
    QFETCH(QString, entry);
    QFETCH(bool, stacked);
    Fixture f;
    auto window = f.Open();
    QMdiArea *area = window->mdiArea();
    for (int i = 0; i < 3; ++i)
        area->addSubWindow(new QWidget)->show();
    // A maximised child would cover the others, so tiling has to bring it back to normal first;
    // the loop checks that.
    area->subWindowList().first()->showMaximized();
    Entry(*window, entry)->trigger();
    const QRect space = area->viewport()->rect();
    int along = 0;
    // along is the edge where the previous child ended, so each child must start exactly there,
    // with neither gap nor overlap.
    for (QMdiSubWindow *child : area->subWindowList(QMdiArea::CreationOrder)) {
        QVERIFY(!child->isMaximized());
        const QRect g = child->geometry();
        if (stacked) {
            QCOMPARE(g.x(), 0);
            QCOMPARE(g.width(), space.width());
            QCOMPARE(g.y(), along);
            along += g.height();
        } else {
            QCOMPARE(g.y(), 0);
            QCOMPARE(g.height(), space.height());
            QCOMPARE(g.x(), along);
            along += g.width();
        }
    }
    // The children must fill the area to the last pixel. Three equal heights of 133 in an area of
    // 400 reach only 399, so the remainder has to go somewhere.
    QCOMPARE(along, stacked ? space.height() : space.width());
}

void TestFrmMainLifecycle::windowMenuListsChildren()
{
    Fixture f;
    auto window = f.Open();
    QMdiArea *area = window->mdiArea();
    QList<QMdiSubWindow *> children;
    for (const QString &title : {QStringLiteral("全ｱﾄﾞﾚｽ"), QStringLiteral("ｱｸｾｽｴﾗｰ")}) {
        children.append(area->addSubWindow(new QWidget));
        children.last()->setWindowTitle(title);
        children.last()->show();
    }
    // Makes the first child active, as show left the choice to the order of creation; its entry is
    // the one expected to be checked.
    area->setActiveSubWindow(children.first());
    QMenu *menu = window->menus().mnuWindow;
    // The menu is never shown here, so the signal that fills its list of children is sent by hand.
    emit menu->aboutToShow();
    const QList<QAction *> actions = menu->actions();
    // Four window commands, one more action ahead of the list, then one entry per child, which
    // puts the first child at index 5.
    QCOMPARE(actions.size(), 4 + 1 + 2);
    QCOMPARE(actions.at(5)->text(), QStringLiteral("&1 全ｱﾄﾞﾚｽ"));
    QCOMPARE(actions.at(6)->text(), QStringLiteral("&2 ｱｸｾｽｴﾗｰ"));
    QVERIFY(actions.at(5)->isChecked());
    actions.at(6)->trigger();
    QCOMPARE(area->activeSubWindow(), children.last());
    // Rebuilt, not appended, the next time the menu opens.
    emit menu->aboutToShow();
    // The list is read from the menu again, because the pointers in actions belong to the earlier
    // filling and may no longer be valid.
    QCOMPARE(menu->actions().size(), 7);
    QVERIFY(menu->actions().at(6)->isChecked());
}

QTEST_MAIN(TestFrmMainLifecycle)
#include "tst_frmMainLifecycle.moc"
