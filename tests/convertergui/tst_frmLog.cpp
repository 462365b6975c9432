// The manual conversion dialog offscreen, converting with the stand-in
// convlog.exe: all files of a type, chosen files in order, the refusals and
// the links between conversion type, file type and scope.
#include "ConverterFixture.h"
#include "converter/gui/DirListBox.h"
#include "converter/gui/FileListBox.h"
#include "converter/gui/frmLog.h"
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace quilvo;
using namespace quilvo::converter;
using namespace quilvo::test;

namespace {

struct LogFixture : ConverterFixture {
    const QString dir = root + QStringLiteral("/my logs"); // a blank in the path
    // Blanks in both paths check that each reaches convlog.exe as a single argument.
    const QString out = root + QStringLiteral("/conv out");
    LogFixture()
    {
        QDir().mkpath(dir);
        // The mixed case shows that the patterns ignore it: ex*.log has to find both ex files.
        // readme.txt is outside *.log, so all files are five and the logs four.
        for (const char *name : {"ex030413.log", "EX030414.LOG", "in030414.log", "nc030414.log", "readme.txt"}) {
            QFile file(dir + QLatin1Char('/') + QLatin1String(name));
            file.open(QIODevice::WriteOnly);
        }
    }
    std::unique_ptr<frmLog> Open(VerType verType, int convTyp)
    {
        // Filled directly, not read from a store; a convTyp of -1 stands for no type.
        ConverterSettings settings;
        settings.convTyp = convTyp;
        settings.logLocate = dir;
        settings.convLocate = out;
        settings.exeLocate = installDir;
        auto dialog = std::make_unique<frmLog>(verType, settings, ConvlogSetup{installDir, QStringLiteral("+0900")},
                                               nullptr);
        dialog->show();
        return dialog;
    }
};

} // namespace

class TestFrmLog : public QObject {
    Q_OBJECT
private slots:
    void load_data();
    void load();
    void typeChoosesFileType_data();
    void typeChoosesFileType();
    void allFilesForcesSelection();
    void convertsAllOfType();
    void convertsSelectedInOrder();
    void refusesWithoutSelection();
    void cancelRunsNothing();
    void screenshot();
};

void TestFrmLog::load_data()
{
    QTest::addColumn<int>("verType");
    QTest::addColumn<int>("convTyp");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("IIS4, W3C type") << 1 << 4 << "IIS4以降：" << "EXyymmdd.log --> EXyymmdd.log.ncsa.dns"
                                    << QStringList{"ex030413.log", "EX030414.LOG"};
    QTest::newRow("IIS3, type 0") << 0 << 0 << "IIS3ﾀｲﾌﾟ：" << "INyymmdd.log --> NCyymmdd.log"
                                  << QStringList{"in030414.log"};
    // Without a type the label is empty, and the list falls back to the in*.log files.
    QTest::newRow("no type") << 1 << -1 << "IIS4以降：" << "" << QStringList{"in030414.log"};
}

void TestFrmLog::load()
{
    QFETCH(int, verType);
    QFETCH(int, convTyp);
    QFETCH(QString, heading);
    QFETCH(QString, label);
    QFETCH(QStringList, files);
    LogFixture f;
    auto d = f.Open(VerType(verType), convTyp);
    QCOMPARE(d->windowTitle(), QStringLiteral("ﾛｸﾞﾌｧｲﾙをｺﾝﾊﾞｰﾄ"));
    QCOMPARE(d->lbTyp->text(), heading);
    QCOMPARE(d->cmbTp->currentIndex(), convTyp);
    QCOMPARE(d->lbConv->text(), label);
    QCOMPARE(d->Combo1->count(), 5);
    // The dialog starts with the scope set to selected files, so the list can be used at once.
    QVERIFY(d->Option1[0]->isChecked());
    QCOMPARE(d->Dir1->path(), f.dir);
    QCOMPARE(d->File1->fileNames(), files);
    QCOMPARE(d->File1->toolTip(), QStringLiteral("複数選択可"));
}

void TestFrmLog::typeChoosesFileType_data()
{
    QTest::addColumn<int>("verType");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("fileType");
    QTest::newRow("W3C type") << 1 << 6 << "拡張形式 (ex*.log)";
    QTest::newRow("NCSA type, IIS4") << 1 << 1 << "NASC形式 (nc*.log)";
    QTest::newRow("NCSA type, IIS3") << 0 << 1 << "NASC形式 (nc*.log)";
    QTest::newRow("standard type") << 0 << 3 << "IISﾛｸﾞ(ｽﾀﾝﾀﾞｰﾄﾞ)形式 (in*.log)";
}

void TestFrmLog::typeChoosesFileType()
{
    QFETCH(int, verType);
    QFETCH(int, type);
    QFETCH(QString, fileType);
    LogFixture f;
    auto d = f.Open(VerType(verType), -1);
    // Starts from the all-files entry, so the file type seen afterwards must come from choosing
    // the conversion type.
    d->Combo1->setCurrentIndex(4);
    d->cmbTp->setCurrentIndex(type);
    QCOMPARE(d->Combo1->currentText(), fileType);
    // The pattern is cut from the shown text: for "拡張形式 (ex*.log)" the part after the last bracket
    // is "ex*.log)", and dropping its final character leaves "ex*.log".
    QCOMPARE(d->File1->pattern(), fileType.mid(fileType.lastIndexOf('(') + 1).chopped(1));
}

void TestFrmLog::allFilesForcesSelection()
{
    LogFixture f;
    auto d = f.Open(VerType::Iis4, 2);
    d->Option1[1]->click();
    // Converting a whole type needs no selection, so the list is disabled.
    QVERIFY(!d->File1->isEnabled());
    d->Combo1->setCurrentIndex(4);
    // Index 4 shows every file, also those that are no logs. The scope is therefore put back to
    // selected files and both options are locked, until another file type frees them.
    QVERIFY(d->Option1[0]->isChecked());
    QVERIFY(!d->Option1[0]->isEnabled());
    QVERIFY(!d->Option1[1]->isEnabled());
    QVERIFY(d->File1->isEnabled());
    QCOMPARE(d->File1->count(), 5);
    d->Combo1->setCurrentIndex(3);
    QVERIFY(d->Option1[1]->isEnabled());
}

void TestFrmLog::convertsAllOfType()
{
    LogFixture f;
    auto d = f.Open(VerType::Iis4, 4);
    d->Option1[1]->click();
    QTest::mouseClick(d->cmd[0], Qt::LeftButton);
    QVERIFY(f.prompt.messages.isEmpty());
    // A whole type is one run with a wildcard, not one run for each file.
    QCOMPARE(RecordedRuns(f.record),
             (QList<QStringList>{{"-ie", "-d", "-t", "ncsa", "-o", f.out, f.dir + "/ex*.log"}}));
    QCOMPARE(d->result(), int(QDialog::Accepted));
}

void TestFrmLog::convertsSelectedInOrder()
{
    LogFixture f;
    auto d = f.Open(VerType::Iis3, 3);
    d->Combo1->setCurrentIndex(3); // *.log
    QCOMPARE(d->File1->count(), 4);
    // Selected out of order on purpose: the runs have to follow the rows of the list, 0, 2, 3, and
    // not the order of selection.
    for (int row : {3, 0, 2})
        d->File1->item(row)->setSelected(true);
    QTest::mouseClick(d->cmd[0], Qt::LeftButton);
    const QStringList order = d->File1->fileNames();
    QList<QStringList> expected;
    for (int row : {0, 2, 3})
        expected.append({"-t", "ncsa:+0900", "-o", f.out, f.dir + QLatin1Char('/') + order[row]});
    QCOMPARE(RecordedRuns(f.record), expected);
    QVERIFY(!d->isVisible());
}

void TestFrmLog::refusesWithoutSelection()
{
    LogFixture f;
    auto d = f.Open(VerType::Iis4, 2);
    QTest::mouseClick(d->cmd[0], Qt::LeftButton);
    QCOMPARE(f.prompt.messages.size(), 1);
    QCOMPARE(f.prompt.messages.first().title, QStringLiteral("実行不可"));
    QCOMPARE(f.prompt.messages.first().text, QStringLiteral("ﾌｧｲﾙが選択されていません"));
    QCOMPARE(f.prompt.messages.first().icon, MsgIcon::Information);
    // The refusal leaves the dialog open, so files can still be chosen.
    QVERIFY(d->isVisible());
    QVERIFY(RecordedRuns(f.record).isEmpty());
}

void TestFrmLog::cancelRunsNothing()
{
    LogFixture f;
    auto d = f.Open(VerType::Iis4, 2);
    // Something is selected, so the empty record is due to cancelling and not to a missing
    // selection.
    d->File1->item(0)->setSelected(true);
    QTest::mouseClick(d->cmd[1], Qt::LeftButton);
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Rejected));
    QVERIFY(RecordedRuns(f.record).isEmpty());
}

void TestFrmLog::screenshot()
{
    const QString dir = qEnvironmentVariable("QUILVO_SHOT_DIR");
    if (dir.isEmpty())
        QSKIP("QUILVO_SHOT_DIR not set");
    LogFixture f;
    auto d = f.Open(VerType::Iis4, 4);
    d->File1->item(0)->setSelected(true);
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(d->grab().save(dir + QStringLiteral("/frmLog.png")));
}

QTEST_MAIN(TestFrmLog)
#include "tst_frmLog.moc"
