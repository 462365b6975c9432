// The directory dialog offscreen: where it starts, OK and cancel, and making
// a directory through the input box.
#include "converter/gui/DirListBox.h"
#include "converter/gui/FileListBox.h"
#include "converter/gui/frmDir.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace quilvo;
using namespace quilvo::converter;
using namespace quilvo::test;

// Creates directories and files in a TestEnvironment, opens frmDir on one of them and works its
// list and buttons. Dir1 holds the opened directory and File1 lists the files in it; cmd[0]
// accepts, cmd[1] cancels and cmd[2] asks for the name of a new directory. The outcome is read
// from dirPath() once the dialog has closed, and it can differ from Dir1's path, because a
// highlighted entry counts on OK and a cancel returns to the start. What the lists should show is
// put on disk before the dialog is built.
class TestFrmDir : public QObject {
    Q_OBJECT
private slots:
    void startsWhereHandedIn_data();
    void startsWhereHandedIn();
    void okAndCancel_data();
    void okAndCancel();
    void okTakesTheClickedDirectory_data();
    void okTakesTheClickedDirectory();
    void openAndClosedFoldersLookApart();
    void makesDirectory_data();
    void makesDirectory();
};

void TestFrmDir::startsWhereHandedIn_data()
{
    QTest::addColumn<QString>("handedIn");
    QTest::addColumn<QString>("opened");
    QTest::newRow("empty: the program's directory") << "" << "program";
    QTest::newRow("a directory") << "data" << "data";
    // Two levels are missing, so the search has to climb twice, from deeper past gone to data.
    QTest::newRow("a missing directory: its nearest parent") << "data/gone/deeper" << "data";
}

void TestFrmDir::startsWhereHandedIn()
{
    QFETCH(QString, handedIn);
    QFETCH(QString, opened);
    TestEnvironment env;
    QDir(env.path()).mkpath(QStringLiteral("program"));
    QDir(env.path()).mkpath(QStringLiteral("data"));
    // Opening for writing creates the empty file, and the temporary QFile closes it at the end of
    // the statement.
    QFile(env.dir() + QStringLiteral("data/a.log")).open(QIODevice::WriteOnly);
    // An empty path is passed on as empty. With env.dir() in front it would name an existing
    // directory, and the program's directory would not be used.
    frmDir d(handedIn.isEmpty() ? QString() : env.dir() + handedIn, env.dir() + QStringLiteral("program"), nullptr);
    QCOMPARE(d.windowTitle(), QStringLiteral("ﾃﾞｨﾚｸﾄﾘ指定"));
    QCOMPARE(d.Dir1->path(), env.dir() + opened);
    QCOMPARE(d.File1->path(), env.dir() + opened);
    QCOMPARE(d.File1->fileNames(), opened == QLatin1String("data") ? QStringList{"a.log"} : QStringList());
    QCOMPARE(d.Label1[2]->text(), QStringLiteral("ﾌｧｲﾙ一覧(参照)"));
}

void TestFrmDir::okAndCancel_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("result");
    QTest::newRow("OK: the directory opened") << 0 << "data/sub";
    QTest::newRow("ｷｬﾝｾﾙ: as handed in") << 1 << "data";
}

void TestFrmDir::okAndCancel()
{
    QFETCH(int, button);
    QFETCH(QString, result);
    TestEnvironment env;
    QDir(env.path()).mkpath(QStringLiteral("data/sub"));
    frmDir d(env.dir() + QStringLiteral("data"), env.path(), nullptr);
    d.show();
    // Moves the list away from the start directory, so that OK and cancel give different results:
    // data/sub is accepted, while a cancel falls back to data.
    d.Dir1->setPath(env.dir() + QStringLiteral("data/sub"));
    QTest::mouseClick(d.cmd[button], Qt::LeftButton);
    QVERIFY(!d.isVisible());
    QCOMPARE(d.dirPath(), env.dir() + result);
}

// One click highlights an entry without opening it; OK takes what is highlighted.
void TestFrmDir::okTakesTheClickedDirectory_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::newRow("a subdirectory") << "data/sub";
    // Nothing is added to env.dir() here, so the target is the environment's own directory, the
    // parent of data.
    QTest::newRow("the directory above") << "";
}

void TestFrmDir::okTakesTheClickedDirectory()
{
    QFETCH(QString, clicked);
    TestEnvironment env;
    QDir(env.path()).mkpath(QStringLiteral("data/sub"));
    frmDir d(env.dir() + QStringLiteral("data"), env.path(), nullptr);
    d.show();
    // The click needs a position from visualItemRect(), which is only dependable once the list has
    // been laid out and shown.
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // env.dir() ends in a slash, for which QFileInfo::fileName() is empty. cleanPath() removes it,
    // so that the row above data can be found by name.
    const QString target = QDir::cleanPath(env.dir() + clicked);
    QListWidgetItem *entry = nullptr;
    for (int row = 0; row < d.Dir1->count(); ++row) {
        // Rows carry only the directory's name, so the text is trimmed and compared with the last
        // part of the path. The loop does not stop at a match: if several rows share the name, the
        // lowest one is taken.
        if (d.Dir1->item(row)->text().trimmed() == QFileInfo(target).fileName())
            entry = d.Dir1->item(row);
    }
    QVERIFY(entry);
    // Item views receive mouse events on their viewport, and visualItemRect() is in viewport
    // coordinates.
    QTest::mouseClick(d.Dir1->viewport(), Qt::LeftButton, {}, d.Dir1->visualItemRect(entry).center());
    QCOMPARE(d.Dir1->path(), env.dir() + QStringLiteral("data")); // highlighted, not opened
    QTest::mouseClick(d.cmd[0], Qt::LeftButton);
    QVERIFY(!d.isVisible());
    QCOMPARE(d.dirPath(), target);
}

// The open directory (and those above it) show an open folder, its
// subdirectories a closed one, and the two pictures differ plainly.
void TestFrmDir::openAndClosedFoldersLookApart()
{
    TestEnvironment env;
    QDir(env.path()).mkpath(QStringLiteral("data/sub"));
    frmDir d(env.dir() + QStringLiteral("data"), env.path(), nullptr);
    // Renders the icon into an image, so that two rows can be compared by their pixels.
    const auto image = [](const QListWidgetItem *item) { return item->icon().pixmap(16).toImage(); };
    const QList<QListWidgetItem *> open = d.Dir1->findItems(QStringLiteral("data"), Qt::MatchEndsWith);
    const QList<QListWidgetItem *> closed = d.Dir1->findItems(QStringLiteral("sub"), Qt::MatchEndsWith);
    // Also guards first() below, which must not be called on an empty list.
    QCOMPARE(open.size(), 1);
    QCOMPARE(closed.size(), 1);
    QCOMPARE(image(d.Dir1->item(0)), image(open.first())); // the root is open too
    const QImage a = image(open.first()), b = image(closed.first());
    // The loops use a's bounds for both images, so the sizes have to agree.
    QCOMPARE(a.size(), b.size());
    // Pixels that differ plainly (the style's own pair differs only in faint
    // shading and a shifted outline, so at a glance every folder looked alike).
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            // A pixel counts when its largest channel difference, alpha included, exceeds 60. A
            // red of 200 against 140 does not count, 200 against 139 does. The comparison adds 0
            // or 1.
            differing += std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                                   std::abs(p.blue() - q.blue()), std::abs(p.alpha() - q.alpha())}) > 60;
        }
    }
    // More than a quarter of the pixels must differ: at 16 by 16 that is at least 65 of 256.
    QVERIFY2(differing * 4 > a.width() * a.height(), qPrintable(QString::number(differing)));
}

void TestFrmDir::makesDirectory_data()
{
    // The optional separates two answers: no value means the input box was cancelled, an empty
    // string that it was confirmed without a name. Both must leave the disk alone and stay silent.
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<bool>("made");
    QTest::addColumn<bool>("reported");
    QTest::newRow("a name") << std::optional<QString>(QStringLiteral("sub")) << true << false;
    QTest::newRow("empty answer") << std::optional<QString>(QString()) << false << false;
    QTest::newRow("cancel") << std::optional<QString>() << false << false;
    // The file made below already bears this name, so creating the directory fails and an error
    // has to be reported.
    QTest::newRow("a file of that name") << std::optional<QString>(QStringLiteral("taken")) << false << true;
}

void TestFrmDir::makesDirectory()
{
    QFETCH(std::optional<QString>, answer);
    QFETCH(bool, made);
    QFETCH(bool, reported);
    TestEnvironment env;
    // It is not handed to the dialog, so it has to exist before the button is clicked.
    ScriptedPrompt prompt;
    QDir(env.path()).mkpath(QStringLiteral("data"));
    QFile(env.dir() + QStringLiteral("data/taken")).open(QIODevice::WriteOnly);
    frmDir d(env.dir() + QStringLiteral("data"), env.path(), nullptr);
    d.show();
    // Queued ahead of the click, which asks for the name before it returns.
    prompt.inputAnswers.enqueue(answer);
    QTest::mouseClick(d.cmd[2], Qt::LeftButton);
    QCOMPARE(prompt.inputTitles, QStringList{QStringLiteral("ﾃﾞｨﾚｸﾄﾘ作成")});
    QCOMPARE(prompt.inputLabels, QStringList{QStringLiteral("新たに作成するﾃﾞｨﾚｸﾄﾘ名を入力")});
    QCOMPARE(prompt.inputValues, QStringList{QString()});
    QCOMPARE(QFileInfo(env.dir() + QStringLiteral("data/sub")).isDir(), made);
    QCOMPARE(prompt.messages.size(), reported ? 1 : 0);
    if (reported)
        QCOMPARE(prompt.messages.first().title, QStringLiteral("実行時ｴﾗｰが発生しました"));
    // The dialog stays, on the same directory, with the new one listed.
    QVERIFY(d.isVisible());
    QCOMPARE(d.Dir1->path(), env.dir() + QStringLiteral("data"));
    // The new directory appears in the list without being opened, so the list is read again while
    // its path stays the same.
    QCOMPARE(!d.Dir1->findItems(QStringLiteral("sub"), Qt::MatchEndsWith).isEmpty(), made);
}

QTEST_MAIN(TestFrmDir)
#include "tst_frmDir.moc"
