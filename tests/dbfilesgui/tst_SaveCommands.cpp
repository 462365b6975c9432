// Save and Save as in the main window: the working file written byte for
// byte and opened again, a saved file opened in place left alone, failing
// saves that leave the old target, and the overwrite question.
#include "DbFilesFixture.h"
#include "analyzer/shell/MainMenus.h"
#include "analyzer/shell/MainToolBar.h"
#include "analyzer/state/SaveFileText.h"
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace quilvo;
using namespace quilvo::test;

namespace {

const QString kErrorReportTitle = QStringLiteral("実行時ｴﾗｰが発生しました");

// The window after merging a.mdb (two rows) with b.mdb (one row).
std::unique_ptr<ImportMain> OpenMerged(DbFilesFixture &f)
{
    f.prompt.fileAnswers.enqueue(
        {{f.SavedDb(QStringLiteral("a.mdb"), {1, 2}), f.SavedDb(QStringLiteral("b.mdb"), {3}, 11)}, 0});
    auto window = f.Open();
    window->menus().mnuFileOpen2->trigger();
    if (f.state.DataState != DataSource::WorkingFile)
        qFatal("the merge did not load");
    return window;
}

ino_t Inode(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Files larger than bytes cannot be written by this process while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int);
};

} // namespace

class SaveCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void saveWritesWorkingFile_data();
    void saveWritesWorkingFile();
    void saveOfFileOpenedInPlace();
    void failingSave_data();
    void failingSave();
    void saveAs_data();
    void saveAs();
    void saveAsOfFileOpenedInPlace_data();
    void saveAsOfFileOpenedInPlace();
    void saveAsRefusesWorkingFiles_data();
    void saveAsRefusesWorkingFiles();
};

// Save after a merge writes the working file to the proposed name, replacing
// a file there without a question; opened again, the saved file shows the
// same rows and period.
void SaveCommandsTest::saveWritesWorkingFile_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<bool>("fromToolBar");
    QTest::newRow("new target, menu") << false << false;
    QTest::newRow("existing target, toolbar") << true << true;
}

void SaveCommandsTest::saveWritesWorkingFile()
{
    QFETCH(bool, targetExists);
    QFETCH(bool, fromToolBar);
    DbFilesFixture f;
    const auto window = OpenMerged(f);
    const QString target = f.state.SaveFileName;
    QCOMPARE(target, f.state.AppDir + QStringLiteral("a.mdb"));
    if (targetExists)
        f.PlainFile(QStringLiteral("../app/a.mdb"), "an older file");
    const QStringList urls = StoredUrls(f.WorkingFile());
    const LogPeriod period = *f.state.LogPeriod;
    if (fromToolBar)
        window->toolBar()->save->trigger();
    else
        window->menus().mnuFileSave->trigger();

    QVERIFY(f.prompt.messages.isEmpty());
    QCOMPARE(Bytes(target), Bytes(f.WorkingFile()));
    QVERIFY(!QFile::exists(target + QStringLiteral(".part")));
    QCOMPARE(window->statusPanels()->Panel2(), SaveFileText(QStringLiteral("a.mdb"), QFileInfo(target).size()));
    QCOMPARE(f.state.DbName, f.WorkingFile());
    QCOMPARE(f.state.DataState, DataSource::WorkingFile);
    QCOMPARE(f.prompt.busyDepth, 0);

    f.prompt.fileAnswers.enqueue({{target}, 0});
    window->menus().mnuFileOpen2->trigger();
    QVERIFY(f.prompt.messages.isEmpty());
    QCOMPARE(f.state.DbName, target);
    QCOMPARE(f.state.DataState, DataSource::SavedFile);
    QCOMPARE(StoredUrls(target), urls);
    QCOMPARE(f.state.TotalRecords, urls.size());
    QCOMPARE(f.state.LogPeriod->first, period.first);
    QCOMPARE(f.state.LogPeriod->last, period.last);
}

// A saved file opened in place is itself the target: Save leaves it alone
// and only writes panel 2 again.
void SaveCommandsTest::saveOfFileOpenedInPlace()
{
    DbFilesFixture f;
    const QString path = f.SavedDb(QStringLiteral("kept.mdb"), {1, 2});
    const auto window = f.Open({path});
    const QByteArray before = Bytes(path);
    const ino_t inode = Inode(path);
    window->SetSaveFileText(QStringLiteral("something else"));
    window->menus().mnuFileSave->trigger();

    QVERIFY(f.prompt.messages.isEmpty());
    QCOMPARE(Bytes(path), before);
    QCOMPARE(Inode(path), inode);
    QCOMPARE(window->statusPanels()->Panel2(), SaveFileText(QStringLiteral("kept.mdb"), before.size()));
}

// A save that cannot be written goes to the error report in Japanese; the
// old target stays byte for byte and no temporary file is left. Ignore goes
// on to show the target's real size; Abort leaves panel 2 as it was.
void SaveCommandsTest::failingSave_data()
{
    QTest::addColumn<bool>("directoryGone"); // else the file-size limit
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("reason");
    QTest::newRow("directory removed, ignore") << true << int(Ignore) << "指定されたパスが見つかりません。";
    QTest::newRow("size limit, ignore") << false << int(Ignore) << "ディスクに十分な空き領域がありません。";
    QTest::newRow("size limit, abort") << false << int(Abort) << "ディスクに十分な空き領域がありません。";
}

void SaveCommandsTest::failingSave()
{
    QFETCH(bool, directoryGone);
    QFETCH(int, answer);
    QFETCH(QString, reason);
    DbFilesFixture f;
    const auto window = OpenMerged(f);
    const QString directory = f.env.dir() + QStringLiteral("target/");
    QDir().mkpath(directory);
    const QString target = directory + QStringLiteral("kept.mdb");
    const QByteArray old(1000, 'o');
    f.PlainFile(QStringLiteral("../target/kept.mdb"), old);
    if (directoryGone)
        QDir(directory).removeRecursively();
    f.state.SaveFileName = target;
    const QString panelBefore = window->statusPanels()->Panel2();
    f.prompt.messageAnswers.enqueue(answer);
    {
        const FileSizeLimit limit(directoryGone ? RLIM_INFINITY : 4096);
        window->menus().mnuFileSave->trigger();
    }

    QCOMPARE(f.prompt.messages.size(), 1);
    const AskedMessage &message = f.prompt.messages.first();
    QCOMPARE(message.title, kErrorReportTitle);
    QCOMPARE(message.buttons, MsgButtons::AbortRetryIgnore);
    QVERIFY2(message.text.startsWith(reason), qPrintable(message.text));
    QCOMPARE(Bytes(target), directoryGone ? QByteArray() : old);
    QCOMPARE(QFileInfo::exists(target), !directoryGone);
    QVERIFY(!QFile::exists(target + QStringLiteral(".part")));
    QCOMPARE(window->statusPanels()->Panel2(),
             answer == Abort ? panelBefore : SaveFileText(QStringLiteral("kept.mdb"), Bytes(target).size()));
    QCOMPARE(f.prompt.busyDepth, 0);
}

// Save as: the dialog's request, the overwrite question, the copy, the new
// save name; No, a cancelled dialog and a failed copy change nothing.
void SaveCommandsTest::saveAs_data()
{
    QTest::addColumn<QString>("name");    // below the saved directory; empty: dialog cancelled
    QTest::addColumn<bool>("exists");     // the target exists before
    QTest::addColumn<int>("overwrite");   // the answer to the question
    QTest::addColumn<QString>("errorBox"); // the start of the "保存ｴﾗｰ" text, if any
    QTest::addColumn<int>("mode");         // the existing target's permissions, kept when replaced
    const QString denied = QStringLiteral("アクセスが拒否されました。");
    QTest::newRow("new name") << "new.mdb" << false << 0 << "" << 0;
    QTest::newRow("existing, yes") << "old.mdb" << true << int(Yes) << "" << 0644;
    QTest::newRow("existing private, yes") << "old.mdb" << true << int(Yes) << "" << 0600;
    QTest::newRow("existing, no") << "old.mdb" << true << int(No) << "" << 0644;
    QTest::newRow("existing read-only: refused unasked") << "old.mdb" << true << 0 << denied << 0444;
    QTest::newRow("dialog cancelled") << "" << false << 0 << "" << 0;
    QTest::newRow("directory gone") << "gone/new.mdb" << false << 0 << "指定されたパスが見つかりません。" << 0;
}

void SaveCommandsTest::saveAs()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QFETCH(int, overwrite);
    QFETCH(QString, errorBox);
    QFETCH(int, mode);
    DbFilesFixture f;
    const auto window = OpenMerged(f);
    const QString target = name.isEmpty() ? QString() : f.SavedDir() + name;
    const QByteArray old("an older file");
    if (exists) {
        f.PlainFile(name, old);
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), mode_t(mode)), 0);
    }
    const QString saveNameBefore = f.state.SaveFileName;
    const QString panelBefore = window->statusPanels()->Panel2();
    f.prompt.saveAnswers.enqueue(target);
    if (overwrite)
        f.prompt.messageAnswers.enqueue(overwrite);
    const int requestsBefore = int(f.prompt.fileRequests.size());
    window->menus().mnuFileSaveAs->trigger();

    QCOMPARE(f.prompt.fileRequests.size(), requestsBefore + 1);
    const OpenFileRequest &request = f.prompt.fileRequests.last();
    QCOMPARE(request.initialName, saveNameBefore);
    QCOMPARE(request.filters, QStringList{"Access形式 (*.mdb)"});
    QStringList titles;
    for (const AskedMessage &message : f.prompt.messages)
        titles.append(message.title);
    QStringList expectedTitles;
    if (overwrite)
        expectedTitles.append(QStringLiteral("上書き確認"));
    if (!errorBox.isEmpty())
        expectedTitles.append(QStringLiteral("保存ｴﾗｰ"));
    QCOMPARE(titles, expectedTitles);
    if (overwrite) {
        QCOMPARE(f.prompt.messages.first().text, target + QStringLiteral("を上書きしますか？"));
        QCOMPARE(f.prompt.messages.first().buttons, MsgButtons::YesNo);
    }
    if (!errorBox.isEmpty())
        QVERIFY2(f.prompt.messages.last().text.startsWith(errorBox), qPrintable(f.prompt.messages.last().text));
    const bool saved = !target.isEmpty() && overwrite != No && errorBox.isEmpty();
    if (saved) {
        QCOMPARE(Bytes(target), Bytes(f.WorkingFile()));
        QCOMPARE(f.state.SaveFileName, target);
        QCOMPARE(window->statusPanels()->Panel2(),
                 SaveFileText(PathPart(target, PathMode::FileName), QFileInfo(target).size()));
    } else {
        if (exists)
            QCOMPARE(Bytes(target), old);
        else if (!target.isEmpty())
            QVERIFY(!QFile::exists(target));
        QCOMPARE(f.state.SaveFileName, saveNameBefore);
        QCOMPARE(window->statusPanels()->Panel2(), panelBefore);
    }
    if (exists) {
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 07777), mode);
    }
    if (!target.isEmpty())
        QVERIFY(!QFile::exists(target + QStringLiteral(".part")));
    QCOMPARE(f.state.DbName, f.WorkingFile());
    QCOMPARE(f.state.DataState, DataSource::WorkingFile);
}

// The working and merging files are deleted at exit and by the next load:
// never a save target. Nothing is asked after the refusal and nothing written.
void SaveCommandsTest::saveAsRefusesWorkingFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("working file") << QString::fromLatin1(kWorkingDbName);
    QTest::newRow("merging file") << QString::fromLatin1(kMergingDbName);
}

void SaveCommandsTest::saveAsRefusesWorkingFiles()
{
    QFETCH(QString, name);
    DbFilesFixture f;
    const auto window = OpenMerged(f);
    const QByteArray working = Bytes(f.WorkingFile());
    const QString saveNameBefore = f.state.SaveFileName;
    // Named through another spelling of the same folder.
    const QString target = f.state.WorkDir + QStringLiteral("../") + QDir(f.state.WorkDir).dirName() +
                           QLatin1Char('/') + name;
    f.prompt.saveAnswers.enqueue(target);
    window->menus().mnuFileSaveAs->trigger();

    QCOMPARE(f.prompt.messages.size(), 1);
    QCOMPARE(f.prompt.messages.first().title, QStringLiteral("保存ｴﾗｰ"));
    QCOMPARE(f.prompt.messages.first().text, target + QStringLiteral("\r\nは作業用ﾌｧｲﾙのため、保存先にはできません。"));
    QCOMPARE(f.prompt.messages.first().icon, MsgIcon::Stop);
    QCOMPARE(Bytes(f.WorkingFile()), working);
    QCOMPARE(QFile::exists(f.state.WorkDir + QLatin1String(kMergingDbName)), false);
    QCOMPARE(f.state.SaveFileName, saveNameBefore);
}

// A saved file opened in place: Save as onto itself copies nothing; onto
// another name copies it there, and the views keep the file first opened.
void SaveCommandsTest::saveAsOfFileOpenedInPlace_data()
{
    QTest::addColumn<bool>("itself");
    QTest::newRow("the live file itself") << true;
    QTest::newRow("another name") << false;
}

void SaveCommandsTest::saveAsOfFileOpenedInPlace()
{
    QFETCH(bool, itself);
    DbFilesFixture f;
    const QString live = f.SavedDb(QStringLiteral("live.mdb"), {1, 2});
    const auto window = f.Open({live});
    const QByteArray before = Bytes(live);
    const ino_t inode = Inode(live);
    const QString target = itself ? live : f.SavedDir() + QStringLiteral("copy.mdb");
    f.prompt.saveAnswers.enqueue(target);
    window->menus().mnuFileSaveAs->trigger();

    QCOMPARE(f.prompt.messages.size(), itself ? 1 : 0);
    QCOMPARE(Inode(live), inode);
    QCOMPARE(Bytes(live), before);
    QCOMPARE(Bytes(target), before);
    QCOMPARE(f.state.SaveFileName, target);
    QCOMPARE(f.state.DbName, live);
    QCOMPARE(f.state.DataState, DataSource::SavedFile);
}

QTEST_MAIN(SaveCommandsTest)
#include "tst_SaveCommands.moc"
