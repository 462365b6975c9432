// The log-file open command with IIS W3C extended logs: alone and beside an
// NCSA log in one selection, with the progress dialog's file counter and the
// status bar as for NCSA logs.
#include "ImportGuiFixture.h"
#include "analyzer/import/ZoneShift.h"
#include "analyzer/shell/MainMenus.h"
#include "analyzer/shell/MainStatusBar.h"

using namespace quilvo;
using namespace quilvo::test;

namespace {

// Two requests at 04:0n UTC on 2000-10-10, under IIS's default fields.
const QByteArray kW3cLog = "#Software: Microsoft Internet Information Services 10.0\r\n#Version: 1.0\r\n"
                           "#Date: 2000-10-10 04:01:00\r\n"
                           "#Fields: date time s-ip cs-method cs-uri-stem cs-uri-query s-port cs-username c-ip "
                           "cs(User-Agent) cs(Referer) sc-status sc-substatus sc-win32-status time-taken\r\n"
                           "2000-10-10 04:01:00 10.0.0.1 GET /w1.htm - 80 - 192.168.9.1 Mozilla/5.0 - 200 0 0 15\r\n"
                           "2000-10-10 04:02:00 10.0.0.1 GET /w2.htm a=1 80 - 192.168.9.2 Mozilla/5.0 - 404 0 2 9\r\n";

// 04:0n UTC in the machine's zone, as the rows store it.
QString LocalTime(int minute, const QString &zone)
{
    // ZoneShift gives the minutes from UTC to the machine's zone, turned into seconds here. A
    // shift of 540 minutes makes 04:01 UTC into 13:01 on the same day.
    const QDateTime utc(QDate(2000, 10, 10), QTime(4, minute), Qt::UTC);
    return utc.addSecs(60LL * ZoneShift("+0000", zone.toStdString()).value_or(0))
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

class W3cLogOpenTest : public QObject {
    Q_OBJECT
private slots:
    void commandLineImport();
    void mixedSelection();
};

void W3cLogOpenTest::commandLineImport()
{
    ImportFixture f;
    // Open returns after the queued command line has run, so the import is finished when the
    // checks begin.
    const auto window = f.Open({f.WriteLog(QStringLiteral("u_ex001010.log"), kW3cLog)});

    QCOMPARE(f.state.TotalRecords, 2);
    QCOMPARE(f.state.DataState, DataSource::WorkingFile);
    // Only the end is compared, as the date depends on the zone: five hours west of UTC, 04:01 is
    // still 23:01 on the 9th.
    QVERIFY(window->statusPanels()->Panel1().endsWith(QStringLiteral("総ﾚｺｰﾄﾞ数 2件")));
    // The log's "-" for no query must be stored as an empty text. A NULL would make the whole
    // joined value NULL in SQLite.
    QCOMPARE(Query(f.WorkingFile(), "SELECT 接続日時 || '|' || 対象URL || '|' || ﾊﾟﾗﾒｰﾀ || '|' || ｻｰﾋﾞｽ状態 FROM WWW"),
             (QStringList{LocalTime(1, f.zone) + QStringLiteral("|/w1.htm||200(正常)"),
                          LocalTime(2, f.zone) + QStringLiteral("|/w2.htm|a=1|404(存在しないﾘｿｰｽ)")}));
    QCOMPARE(window->allAddressViews, 1);
    QVERIFY(f.prompt.messages.isEmpty());
}

void W3cLogOpenTest::mixedSelection()
{
    ImportFixture f;
    // The W3C log stands between two NCSA logs, so the format has to be recognised anew for each
    // file.
    const QStringList files{f.WriteLog(QStringLiteral("a.log"), f.Line(1)),
                            f.WriteLog(QStringLiteral("u_ex001010.log"), kW3cLog),
                            f.WriteLog(QStringLiteral("c.log"), f.Line(3))};
    f.prompt.fileAnswers.enqueue({files, 0});
    const auto window = f.Open();
    // Created before the trigger, so that it also catches the dialog's first caption, which has no
    // counter.
    const CaptionRecorder recorder;
    window->menus().mnuFileOpen->trigger();

    // The counter moves once per file, not per row: the second file has two rows but one caption.
    QCOMPARE(recorder.captions, (QStringList{"Logﾃﾞｰﾀ読込中", "Logﾃﾞｰﾀ読込中.... (1／3)", "Logﾃﾞｰﾀ読込中.... (2／3)",
                                             "Logﾃﾞｰﾀ読込中.... (3／3)"}));
    QCOMPARE(StoredUrls(f.WorkingFile()), (QStringList{"/p1.htm", "/w1.htm", "/w2.htm", "/p3.htm"}));
    // One row from each NCSA log and two from the W3C log.
    QCOMPARE(f.state.TotalRecords, 4);
    // No question about an unknown format may appear for the W3C log.
    QVERIFY(f.prompt.messages.isEmpty());
}

QTEST_MAIN(W3cLogOpenTest)
#include "tst_W3cLogOpen.moc"
