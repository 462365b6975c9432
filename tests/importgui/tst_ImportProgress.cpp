// The progress dialog, the handler that drives it during an import, and the
// texts the open command writes.
#include "analyzer/import/ImportTexts.h"
#include "analyzer/import/PrgFrm.h"
#include "analyzer/import/ProgressImportHandler.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace quilvo;

namespace {

// Delivers the event synchronously with sendEvent, so the caller can check the cursor on its next
// line and the real mouse position plays no part. Anything other than Enter is sent as Leave. The
// events live on the stack, which is allowed because sendEvent does not take ownership.
void SendPointer(QWidget *widget, QEvent::Type type)
{
    if (type == QEvent::Enter) {
        // Enter needs its own event class, since Qt's enter handlers receive a QEnterEvent; the
        // three points are the local, scene and global positions.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(widget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(widget, &leave);
    }
}

} // namespace

// QtTest pairs a slot ending in _data with the slot of the same name and runs that slot once per
// row. The dialog is tested first on its own, then driven through ProgressImportHandler, and last
// come the two text functions, which need no window.
class ImportProgressTest : public QObject {
    Q_OBJECT
private slots:
    void dialogTexts();
    void dialogFrame();
    void centredOnMaximisedOwner();
    void longPathIsElided();
    void cancelButton();
    void pointerOverCancel();
    void handlerCancel_data();
    void handlerCancel();
    void handlerRunsEventsByTime();
    void proposedSaveFileName_data();
    void proposedSaveFileName();
    void recordCountText_data();
    void recordCountText();
};

// Design texts, then the counter, the file and its count as a file is read.
void ImportProgressTest::dialogTexts()
{
    test::TestEnvironment env;
    QWidget owner;
    PrgFrm dialog(&owner);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Logﾃﾞｰﾀ読込中"));
    QCOMPARE(dialog.Label2->text(), QStringLiteral("読込ﾃﾞｰﾀ数"));
    QCOMPARE(dialog.Label1->text(), QStringLiteral("ﾃﾞｰﾀ取込み中..................."));
    QCOMPARE(dialog.Command1->text(), QStringLiteral("中止"));
    QCOMPARE(dialog.PrgBar->minimum(), 0);
    QCOMPARE(dialog.PrgBar->maximum(), 100);

    // Showing the dialog already replaces the design text of Label2, so the design checks have to
    // stand above this call.
    dialog.ShowCentred();
    QCOMPARE(dialog.Label2->text(), QStringLiteral("読込ﾌｧｲﾙ数"));
    // File 1234 of 2345: the same pair, grouped with commas, must appear in the title and in
    // Label2.
    dialog.StartFile(1234, 2345, QStringLiteral("/d/a.log"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Logﾃﾞｰﾀ読込中.... (1,234／2,345)"));
    QCOMPARE(dialog.Label2->text(), QStringLiteral("読込ﾌｧｲﾙ数　1,234／2,345"));
    QCOMPARE(dialog.Label1->text(), QStringLiteral("/d/a.log 読込中......"));
    QCOMPARE(dialog.Label1->toolTip(), QStringLiteral("/d/a.log"));
    QCOMPARE(dialog.PrgBar->value(), 0);
    // The first number drives the bar, the second appears in brackets after the path that
    // StartFile stored.
    dialog.ShowProgress(40, 17);
    QCOMPARE(dialog.PrgBar->value(), 40);
    QCOMPARE(dialog.Label1->text(), QStringLiteral("/d/a.log 読込中......(17)"));
    dialog.ShowBuildingIndexes();
    QCOMPARE(dialog.Label1->text(), QStringLiteral("....ｲﾝﾃﾞｯｸｽ構築中....しばらくお待ち下さい"));
    QVERIFY(!dialog.Command1->isEnabled());
}

// Fixed size, no close, minimise or maximise box, Esc ignored, centred on its owner.
void ImportProgressTest::dialogFrame()
{
    test::TestEnvironment env;
    QWidget owner;
    owner.setGeometry(100, 120, 900, 700);
    owner.show();
    PrgFrm dialog(&owner);
    dialog.ShowCentred();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Equal minimum and maximum sizes are what makes the window impossible to resize.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(!(flags & Qt::WindowCloseButtonHint));
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    const QPoint offset = dialog.frameGeometry().center() - owner.frameGeometry().center();
    // The tolerance is the sum of both distances: an offset of 2,2 passes, 3,2 does not. It leaves
    // room for rounding when the sizes are halved.
    QVERIFY2(offset.manhattanLength() <= 4, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
}

// An owner started maximised (files on the command line) whose frame the
// window system has not yet grown: the dialog is centred where the owner will be.
void ImportProgressTest::centredOnMaximisedOwner()
{
    QWidget owner;
    owner.setGeometry(10, 20, 400, 300);
    // The owner is never shown, so its geometry may still be the 400 by 300 set above, with its
    // centre near 209,169. Centring on that rectangle instead of the screen's available area would
    // fail the check below.
    owner.setWindowState(Qt::WindowMaximized);
    PrgFrm dialog(&owner);
    dialog.ShowCentred();
    const QPoint offset = dialog.geometry().center() - owner.screen()->availableGeometry().center();
    QVERIFY2(offset.manhattanLength() <= 4, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
}

// A path wider than the dialog is shortened in the middle so that the count
// stays visible; the tooltip keeps the whole path and the dialog its width.
void ImportProgressTest::longPathIsElided()
{
    test::TestEnvironment env;
    PrgFrm dialog(nullptr);
    dialog.ShowCentred();
    // Taken before the long path is set, so that a label widening the dialog would show up in the
    // comparison.
    const int width = dialog.width();
    // 11 + 300 + 6 = 317 characters, far more than the label can hold.
    const QString path = QStringLiteral("/very/long/") + QString(300, QLatin1Char('x')) + QStringLiteral("/a.log");
    dialog.StartFile(1, 1, path);
    dialog.ShowProgress(50, 123456);
    QCOMPARE(dialog.width(), width);
    QCOMPARE(dialog.Label1->toolTip(), path);
    const QString text = dialog.Label1->text();
    // Both ends of the path survive, and the row count is not grouped, unlike the file counter in
    // the title.
    QVERIFY(text.endsWith(QStringLiteral("a.log 読込中......(123456)")));
    QVERIFY(text.startsWith(QStringLiteral("/very/")));
    QVERIFY(dialog.Label1->fontMetrics().horizontalAdvance(text) <= dialog.Label1->width());
}

// 中止 asks once and disables itself until the question is answered No.
void ImportProgressTest::cancelButton()
{
    test::TestEnvironment env;
    PrgFrm dialog(nullptr);
    dialog.ShowCentred();
    // The spy has to be connected before the click, as it records only signals emitted after its
    // construction.
    QSignalSpy spy(&dialog, &PrgFrm::cancelRequested);
    QTest::mouseClick(dialog.Command1, Qt::LeftButton);
    QCOMPARE(spy.size(), 1);
    QVERIFY(!dialog.Command1->isEnabled());
    QVERIFY(dialog.CancelPressed());
    dialog.EnableCancel();
    QVERIFY(dialog.Command1->isEnabled());
    QVERIFY(!dialog.CancelPressed());
}

// Under the busy pointer: the arrow over 中止, the hourglass again when the
// pointer leaves it, unless a cancel is pending.
void ImportProgressTest::pointerOverCancel()
{
    test::TestEnvironment env;
    PrgFrm dialog(nullptr);
    dialog.ShowCentred();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SendPointer(dialog.Command1, QEvent::Enter);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    SendPointer(dialog.Command1, QEvent::Leave);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    SendPointer(dialog.Command1, QEvent::Enter);
    // The click leaves a cancel pending while the pointer is over the button, so the following
    // Leave must keep the arrow.
    dialog.Command1->click();
    SendPointer(dialog.Command1, QEvent::Leave);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    QApplication::restoreOverrideCursor();
    // A single restore must empty the override stack. The enter and leave steps may therefore
    // change the current cursor but not push another, or one would be left over here.
    QVERIFY(!QApplication::overrideCursor());
}

// The handler reports a cancel request from 中止; the question's No clears
// ReadCancel and makes 中止 usable again, Yes keeps it set.
void ImportProgressTest::handlerCancel_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << int(Yes);
    QTest::newRow("no") << int(No);
}

void ImportProgressTest::handlerCancel()
{
    QFETCH(int, answer);
    test::TestEnvironment env;
    test::ScriptedPrompt prompt;
    prompt.messageAnswers.enqueue(answer);
    PrgFrm dialog(nullptr);
    bool readCancel = false;
    // The handler writes to the caller's flag, so readCancel and the dialog must outlive it.
    ProgressImportHandler handler(dialog, readCancel);
    dialog.ShowCentred();
    // The last three arguments are the row count, the position in the file and its size; zero rows
    // marks the start of a file.
    QCOMPARE(handler.report(1, 1, QStringLiteral("/d/a.log"), 0, 0, 100), ProgressReply::Continue);
    dialog.Command1->click();
    // The click alone sets the flag, with no report in between; the next report only passes the
    // request on.
    QVERIFY(readCancel);
    QCOMPARE(handler.report(1, 1, QStringLiteral("/d/a.log"), 1, 10, 100), ProgressReply::CancelRequested);
    // Takes the answer queued above and returns true for Yes only.
    QCOMPARE(handler.confirmCancel(), answer == Yes);
    QCOMPARE(prompt.messages.first().text, QStringLiteral("Log読込を中止しますか？"));
    QCOMPARE(readCancel, answer == Yes);
    QCOMPARE(dialog.Command1->isEnabled(), answer == No);
    if (answer == No)
        QCOMPARE(handler.report(1, 1, QStringLiteral("/d/a.log"), 2, 20, 100), ProgressReply::Continue);
}

// Events run at each file start and then at most every ~30 ms, however many
// rows are reported: a timer of interval 0 ticks once per run.
void ImportProgressTest::handlerRunsEventsByTime()
{
    test::TestEnvironment env;
    PrgFrm dialog(nullptr);
    bool readCancel = false;
    ProgressImportHandler handler(dialog, readCancel);
    dialog.ShowCentred();
    int runs = 0;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, &dialog, [&runs] { ++runs; });
    tick.start();
    const QString path = QStringLiteral("/d/a.log");
    handler.report(1, 2, path, 0, 0, 1000000);
    // No event loop runs in this test, so the tick can have fired only inside report.
    QCOMPARE(runs, 1);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Logﾃﾞｰﾀ読込中.... (1／2)"));

    constexpr qint64 kDuration = 300; // ms
    QElapsedTimer clock;
    clock.start();
    qint64 rows = 0;
    while (!clock.hasExpired(kDuration)) {
        ++rows;
        // The position runs from 500000 to 899999 of 1000000, so the bar stays between 50 and 89
        // and never looks finished.
        handler.report(1, 2, path, rows, 500000 + rows % 400000, 1000000);
    }
    // With an interval of 30 ms this is 1 + 10 + 1 = 12: the run at the file start, ten within the
    // 300 ms and one to spare. The lower limit of 3 leaves room for a slow machine.
    const qint64 maxRuns = 1 + kDuration / ProgressImportHandler::kEventInterval + 1;
    QVERIFY2(runs >= 3 && runs <= maxRuns, qPrintable(QStringLiteral("%1 runs for %2 rows").arg(runs).arg(rows)));
    QVERIFY(dialog.Label1->text().startsWith(path + QStringLiteral(" 読込中......(")));
    QVERIFY(dialog.PrgBar->value() >= 50);

    // A new file shows at once, without waiting for the interval, and the old row count disappears
    // from the label.
    handler.report(2, 2, QStringLiteral("/d/b.log"), 0, 0, 10);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Logﾃﾞｰﾀ読込中.... (2／2)"));
    QCOMPARE(dialog.Label1->text(), QStringLiteral("/d/b.log 読込中......"));
    // Position 10 of 10 follows directly on the previous report, yet the bar must still reach 100.
    handler.report(2, 2, QStringLiteral("/d/b.log"), 1, 10, 10);
    QCOMPARE(dialog.PrgBar->value(), 100);
}

void ImportProgressTest::proposedSaveFileName_data()
{
    QTest::addColumn<QString>("logPath");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "/logs/nc031201.log"
                           << "/save/nc031201.mdb";
    // The name is cut at .log together with what follows it, so the rotation number goes too.
    QTest::newRow("rotated") << "/logs/nc031201.log.1"
                             << "/save/nc031201.mdb";
    // The search ignores case, but the rest of the name keeps its own.
    QTest::newRow("upper case") << "/logs/EX0312.LOG"
                                << "/save/EX0312.mdb";
    QTest::newRow("first .log only") << "/logs/a.Log.log"
                                     << "/save/a.mdb";
    // Without .log nothing is cut, and .mdb is added after the existing extension.
    QTest::newRow("no .log") << "/logs/access.txt"
                             << "/save/access.txt.mdb";
    // Only the file name is searched; a search over the whole path would find the directory's .log
    // first.
    QTest::newRow(".log in the directory") << "/x.log/access"
                                           << "/save/access.mdb";
}

void ImportProgressTest::proposedSaveFileName()
{
    QFETCH(QString, logPath);
    QFETCH(QString, expected);
    QCOMPARE(ProposedSaveFileName(QStringLiteral("/save/"), logPath), expected);
}

void ImportProgressTest::recordCountText_data()
{
    QTest::addColumn<bool>("hasPeriod");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("expected");
    // Must equal the start date that recordCountText builds, because the rows carry only the end
    // date.
    const QDate first(2003, 12, 1);
    // The period runs from 00:05 to 23:59 of one day, so the days are compared, not the times, and
    // a single date is written.
    QTest::newRow("one day") << true << first << qint64(1) << "【2003.12.01】総ﾚｺｰﾄﾞ数 1件";
    QTest::newRow("range, grouped count")
        << true << QDate(2004, 1, 2) << qint64(1234567) << "【2003.12.01～2004.01.02】総ﾚｺｰﾄﾞ数 1,234,567件";
    // Without a period the bracketed dates vanish altogether; the null date is fetched but not
    // used.
    QTest::newRow("nothing stored") << false << QDate() << qint64(0) << "総ﾚｺｰﾄﾞ数 0件";
}

void ImportProgressTest::recordCountText()
{
    QFETCH(bool, hasPeriod);
    QFETCH(QDate, last);
    QFETCH(qint64, count);
    QFETCH(QString, expected);
    std::optional<LogPeriod> period;
    if (hasPeriod)
        period = LogPeriod{QDateTime(QDate(2003, 12, 1), QTime(0, 5)), QDateTime(last, QTime(23, 59))};
    QCOMPARE(RecordCountText(period, count), expected);
}

// Supplies main with a QApplication, which the widgets need. As the class is declared in a source
// file, its moc output has to be included after it.
QTEST_MAIN(ImportProgressTest)
#include "tst_ImportProgress.moc"
