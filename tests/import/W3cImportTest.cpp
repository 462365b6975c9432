// W3C extended logs in the file check and the import loop: which first lines
// make a W3C log, the refusal of one whose #Fields cannot give rows, and
// W3C files read beside NCSA files with the same progress and reports.
#include "analyzer/import/ImportDriver.h"
#include "analyzer/import/LogFileCheck.h"
#include "support/DatabaseQuery.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include <QFile>
#include <QtTest>

using namespace quilvo;

namespace {

const QByteArray kHeader = "#Software: Microsoft Internet Information Services 10.0\r\n#Version: 1.0\r\n"
                           "#Date: 2000-10-10 04:00:00\r\n#Fields: date time c-ip cs-method cs-uri-stem sc-bytes\r\n";
// The time already carries +0900, the offset the imports here use, so it is stored unchanged as
// 13:01:00, the same time W3cLine(1) gets after its shift.
const QByteArray kNcsaLine = "192.168.0.1 - - [10/Oct/2000:13:01:00 +0900] \"GET /ncsa.htm HTTP/1.0\" 200 10\r\n";

// One W3C line under kHeader, at 04:0n UTC (13:0n in +0900).
QByteArray W3cLine(int n)
{
    return QStringLiteral("2000-10-10 04:%1:00 192.168.0.%2 GET /w%2.htm %3\r\n")
        .arg(n, 2, 10, QLatin1Char('0'))
        .arg(n)
        .arg(n * 10)
        .toLatin1();
}

// Writes the bytes as they are: without the Text flag no platform changes the line ends, which the
// CRLF and LF rows depend on. The name is joined to env.dir() with no separator added. A failed
// write aborts the run, since a half-written fixture would make the later comparisons meaningless.
QString WriteFile(const test::TestEnvironment &env, const QString &name, const QByteArray &bytes)
{
    const QString path = env.dir() + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture");
    // The file is closed when it goes out of scope here, so its bytes are flushed before the
    // caller has the path read.
    return path;
}

// Notes where each file's progress ended.
class EndOfFileHandler : public ImportHandler {
public:
    // The three lists run in parallel, one entry per file in import order, and each report
    // overwrites the entry of its file, so only the last report remains.
    QList<qint64> lastPosition;
    QList<qint64> length;
    QList<qint64> lastStored;

    ProgressReply report(int fileIndex, int, const QString &, qint64 stored, qint64 position,
                         qint64 fileLength) override
    {
        // fileIndex counts from 1. The lists grow to reach it, so a first report for file 3 would
        // leave zeros for files 1 and 2 instead of writing past the end.
        while (lastPosition.size() < fileIndex) {
            lastPosition.append(0);
            length.append(0);
            lastStored.append(0);
        }
        lastPosition[fileIndex - 1] = position;
        length[fileIndex - 1] = fileLength;
        lastStored[fileIndex - 1] = stored;
        // Any other reply could end the import early, and the last position would then fall short
        // of the file length.
        return ProgressReply::Continue;
    }
};

// Runs one whole import into logN.mdb in the test's own directory, the same path StoredRows opens
// afterwards. With the +0900 offset a W3C time of 04:01:00 UTC is stored as 13:01:00.
ImportResult Import(const test::TestEnvironment &env, ImportHandler &handler, const QStringList &files)
{
    ImportOptions options;
    options.databasePath = env.dir() + QStringLiteral("logN.mdb");
    options.utcOffsetText = QStringLiteral("+0900");
    ImportDriver driver(options, handler);
    return driver.GetLogText(files);
}

QStringList StoredRows(const test::TestEnvironment &env)
{
    // Joins URL, time and bytes into one string per row, e.g. "/w2.htm|2000-10-10 13:02:00|20".
    // Ordering by rowid keeps the order of insertion, so a test can check file order too. In SQL a
    // NULL would turn the whole string into NULL, so a row without bytes has to hold 0 to compare
    // equal.
    return test::Query(env.dir() + QStringLiteral("logN.mdb"),
                       "SELECT 対象URL || '|' || 接続日時 || '|' || 送信ﾊﾞｲﾄ FROM WWW ORDER BY rowid");
}

} // namespace

// Qt Test runs the private slots in the order declared and calls each slot once per row of its
// _data partner. Every test builds its own TestEnvironment, so no database or log file is carried
// from one to the next.
class W3cImportTest : public QObject {
    Q_OBJECT
private slots:
    void inspect_data();
    void inspect();
    void formatOfTheCheck_data();
    void formatOfTheCheck();
    void missingFieldsQuestion();
    void mixedImport();
    void malformedLineRetried();
    void unusableLayoutAskedOnce_data();
    void unusableLayoutAskedOnce();
    void byteOrderMarkAndLargeBytes();
};

void W3cImportTest::inspect_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<LogFileKind>("kind");
    QTest::newRow("IIS header and lines") << kHeader + W3cLine(1) << LogFileKind::W3cExtended;
    // QUILVO_REAL_LOGS has to be a string literal set by the build, as it is pasted to the file
    // name at compile time. A log that cannot be opened stops the run, because empty bytes would
    // otherwise be tested in its place.
    QFile real(QStringLiteral(QUILVO_REAL_LOGS "/iis_w3c_big.log"));
    if (!real.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(real.fileName()));
    QTest::newRow("real IIS 8.5 log") << real.readAll() << LogFileKind::W3cExtended;
    QTest::newRow("header only") << kHeader << LogFileKind::W3cExtended;
    // Covers a blank line with CRLF, one of spaces with LF, and spaces directly before the first
    // "#".
    QTest::newRow("blank lines and spaces before it")
        << "\r\n  \n   " + kHeader + W3cLine(1) << LogFileKind::W3cExtended;
    QTest::newRow("LF line ends") << QByteArray(kHeader + W3cLine(1)).replace("\r\n", "\n") << LogFileKind::W3cExtended;
    QTest::newRow("#Fields first") << QByteArray("#Fields: date time cs-uri-stem\r\n2000-10-10 04:00:00 /a.htm\r\n")
                                   << LogFileKind::W3cExtended;
    // The first #Fields alone would be W3cMissingFields for want of cs-uri-stem. The later one
    // names all that is needed, in another order, and decides the result.
    QTest::newRow("a restart's header: the last #Fields counts")
        << QByteArray("#Fields: date time\r\n#Software: IIS\r\n#Fields: time date cs-uri-stem\r\n")
        << LogFileKind::W3cExtended;
    QTest::newRow("no cs-uri-stem")
        << QByteArray("#Version: 1.0\r\n#Fields: date time c-ip\r\n2000-10-10 04:00:00 1.2.3.4\r\n")
        << LogFileKind::W3cMissingFields;
    QTest::newRow("no #Fields") << QByteArray("#Software: IIS\r\n#Version: 1.0\r\n") << LogFileKind::W3cMissingFields;
    // The search for #Fields ends at the first data line: a usable #Fields below it does not help,
    // because the line above it could not be read.
    QTest::newRow("#Fields after the first data line")
        << QByteArray("#Version: 1.0\r\n2000-10-10 04:00:00 /a.htm\r\n#Fields: date time cs-uri-stem\r\n")
        << LogFileKind::W3cMissingFields;
    QTest::newRow("byte-order mark before the header") << "\xEF\xBB\xBF" + kHeader + W3cLine(1)
                                                       << LogFileKind::W3cExtended;
    // #Date supplies the day that the layout lacks. The next row is the same layout without #Date,
    // and there the check refuses the file.
    QTest::newRow("time without date, day from #Date")
        << QByteArray("#Date: 2000-10-10 04:00:00\r\n#Fields: time cs-uri-stem\r\n04:00:00 /a.htm\r\n")
        << LogFileKind::W3cExtended;
    QTest::newRow("time without date, no #Date")
        << QByteArray("#Version: 1.0\r\n#Fields: time cs-uri-stem\r\n04:00:00 /a.htm\r\n")
        << LogFileKind::W3cMissingFields;
    // In lower case the directive is not recognised at all, so the result is Other and not
    // W3cMissingFields. Field names after "#Fields:" are a different matter: the line parser takes
    // them in any case.
    QTest::newRow("directive names are case-sensitive")
        << QByteArray("#fields: date time cs-uri-stem\r\n") << LogFileKind::Other;
    // A "#" alone does not make a W3C log, and the NCSA line below does not rescue the file: the
    // first line settles it.
    QTest::newRow("a comment") << "# generated\r\n" + kNcsaLine << LogFileKind::Other;
    // The brackets, dash and quotes on the first line are enough for NCSA, which wins here even
    // though the line begins with "#Fields:".
    QTest::newRow("NCSA marks on a # line stay NCSA") << "#Fields: [a] - \"b\"\r\n" + kNcsaLine << LogFileKind::Ncsa;
}

void W3cImportTest::inspect()
{
    QFETCH(QByteArray, bytes);
    QFETCH(LogFileKind, kind);
    test::TestEnvironment env;
    // The check takes a path and not bytes, so every row goes through a real file.
    QCOMPARE(InspectLogFile(WriteFile(env, QStringLiteral("check.log"), bytes)), kind);
}

void W3cImportTest::formatOfTheCheck_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Holds one answer per expected message, so its length also serves as the expected message
    // count.
    QTest::addColumn<QList<int>>("answers"); // to the error report of a failed check
    QTest::addColumn<LogFileKind>("format");
    QTest::newRow("W3C") << kHeader + W3cLine(1) << QList<int>{} << LogFileKind::W3cExtended;
    QTest::newRow("NCSA") << kNcsaLine << QList<int>{} << LogFileKind::Ncsa;
    // Ignoring the report of an empty file still counts as Read, and the format handed back is
    // then Ncsa.
    QTest::newRow("empty file, ignored") << QByteArray() << QList<int>{Ignore} << LogFileKind::Ncsa;
}

void W3cImportTest::formatOfTheCheck()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<int>, answers);
    QFETCH(LogFileKind, format);
    test::TestEnvironment env;
    test::ScriptedPrompt prompt;
    for (int answer : answers)
        prompt.messageAnswers.enqueue(answer);
    ImportHandler handler;
    // Starts at a kind that no row expects, so a check that leaves the output untouched fails the
    // comparison below.
    LogFileKind read = LogFileKind::Other;
    QCOMPARE(ChkLogFile(WriteFile(env, QStringLiteral("check.log"), bytes), handler, &read), FileCheckResult::Read);
    QCOMPARE(read, format);
    QCOMPARE(prompt.messages.size(), answers.size());
}

// Asked like the other files that cannot be read: Yes cancels, No skips.
void W3cImportTest::missingFieldsQuestion()
{
    test::TestEnvironment env;
    test::ScriptedPrompt prompt;
    prompt.messageAnswers.enqueue(No);
    ImportHandler handler;
    // time is there but cs-uri-stem is not, which is enough for the question.
    const QString path = WriteFile(env, QStringLiteral("u_ex001010.log"), "#Fields: date time c-ip\r\n");
    QCOMPARE(ChkLogFile(path, handler), FileCheckResult::Skip);
    QCOMPARE(prompt.messages.size(), 1);
    QCOMPARE(prompt.messages.first().title, QStringLiteral("読込不可"));
    // The whole text is spelled out, so a change of wording shows up here. The later test on the
    // layout question only compares with NotNcsaQuestion and would not notice it.
    QCOMPARE(prompt.messages.first().text,
             path +
                 QStringLiteral(
                     "\r\n上記ﾌｧｲﾙはW3C拡張ﾛｸﾞ形式ですが、#Fieldsにtime、cs-uri-stemのいずれかがないか、"
                     "dateも#Dateもないため読込めません。\r\n処理を中断する場合は「はい」、継続する場合は「いいえ」を"
                     "選択してください。"));
    QCOMPARE(prompt.messages.first().buttons, MsgButtons::YesNo);
}

// NCSA, W3C with a mid-file header, NCSA again: rows in file order, times
// shifted alike, and each file's progress ends at its length with its count.
void W3cImportTest::mixedImport()
{
    test::TestEnvironment env;
    test::ScriptedPrompt prompt;
    EndOfFileHandler handler;
    // The new header reverses the column order and drops c-ip and sc-bytes. /late.htm is therefore
    // expected with 0 bytes, and with 13:59:00 from 04:59:00 UTC.
    const QByteArray restart = "#Software: Microsoft Internet Information Services 10.0\r\n"
                               "#Fields: cs-uri-stem time date\r\n/late.htm 04:59:00 2000-10-10\r\n";
    const QStringList files{WriteFile(env, QStringLiteral("a.log"), kNcsaLine),
                            WriteFile(env, QStringLiteral("b.log"), kHeader + W3cLine(2) + W3cLine(3) + restart),
                            WriteFile(env, QStringLiteral("c.log"), kNcsaLine)};
    const ImportResult result = Import(env, handler, files);

    QCOMPARE(result.outcome, ImportOutcome::Completed);
    QCOMPARE(result.totalRecords, 5);
    QCOMPARE(StoredRows(env), (QStringList{"/ncsa.htm|2000-10-10 13:01:00|10", "/w2.htm|2000-10-10 13:02:00|20",
                                           "/w3.htm|2000-10-10 13:03:00|30", "/late.htm|2000-10-10 13:59:00|0",
                                           "/ncsa.htm|2000-10-10 13:01:00|10"}));
    // Stored counts begin again with each file: 1, 3, 1 and not a running total of 1, 4, 5.
    QCOMPARE(handler.lastStored, (QList<qint64>{1, 3, 1}));
    // Reaching the length shows that header lines and line ends are counted in the position. A
    // file without reports would pass here with 0 on both sides; the stored counts above rule that
    // out.
    QCOMPARE(handler.lastPosition, handler.length);
    QVERIFY(prompt.messages.isEmpty());
}

// A malformed W3C line goes to the error report as NCSA lines do: Retry asks
// again about the same line, Ignore skips it and reading goes on.
void W3cImportTest::malformedLineRetried()
{
    test::TestEnvironment env;
    test::ScriptedPrompt prompt;
    // Answers are taken in the order queued: Retry for the first report, Ignore for the second.
    prompt.messageAnswers.enqueue(Retry);
    prompt.messageAnswers.enqueue(Ignore);
    ImportHandler handler;
    const QString path = WriteFile(env, QStringLiteral("u_ex001010.log"),
                                   kHeader + W3cLine(1) + "2000-10-10 04:02:00 192.168.0.2 GET\r\n" + W3cLine(3));
    const ImportResult result = Import(env, handler, {path});

    QCOMPARE(result.totalRecords, 2);
    QCOMPARE(StoredRows(env), (QStringList{"/w1.htm|2000-10-10 13:01:00|10", "/w3.htm|2000-10-10 13:03:00|30"}));
    QCOMPARE(prompt.messages.size(), 2);
    QVERIFY2(prompt.messages[0].text.startsWith(path + QStringLiteral(":6: ")), qPrintable(prompt.messages[0].text));
    QVERIFY(prompt.messages[0].text.contains(QStringLiteral("4 fields where #Fields names 6")));
    // Equal texts, line number included, show that Retry read the same line again and did not move
    // on.
    QCOMPARE(prompt.messages[1].text, prompt.messages[0].text);
}

// A restart's #Fields without time in the middle of a file: one question
// for the file, as for a file whose first #Fields gives no rows. The rows
// above it stay; Yes ends the import there, No goes on with the next file.
void W3cImportTest::unusableLayoutAskedOnce_data()
{
    // The answers are passed as int, the type the prompt's queue takes, hence the casts of No and
    // Yes below.
    QTest::addColumn<int>("answer");
    QTest::addColumn<ImportOutcome>("outcome");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("No skips the rest of the file")
        << int(No) << ImportOutcome::Completed
        << QStringList{"/w1.htm|2000-10-10 13:01:00|10", "/ncsa.htm|2000-10-10 13:01:00|10"};
    QTest::newRow("Yes ends the import") << int(Yes) << ImportOutcome::Cancelled
                                         << QStringList{"/w1.htm|2000-10-10 13:01:00|10"};
}

void W3cImportTest::unusableLayoutAskedOnce()
{
    QFETCH(int, answer);
    QFETCH(ImportOutcome, outcome);
    QFETCH(QStringList, rows);
    test::TestEnvironment env;
    test::ScriptedPrompt prompt;
    prompt.messageAnswers.enqueue(answer);
    ImportHandler handler;
    // The first header is good, so the check before the import lets the file through and the fault
    // only comes up while reading. Several lines follow the bad layout, so asking per line would
    // produce more than the one message expected.
    const QByteArray restart = "#Software: Microsoft Internet Information Services 10.0\r\n"
                               "#Fields: c-ip cs-uri-stem\r\n1.2.3.4 /x.htm\r\n1.2.3.5 /y.htm\r\n1.2.3.6 /z.htm\r\n";
    // W3cLine(2) would fit the first header but stands under the second, so it belongs to the
    // skipped rest: /w2.htm is missing from the expected rows under either answer.
    const QString path = WriteFile(env, QStringLiteral("u_ex001010.log"), kHeader + W3cLine(1) + restart + W3cLine(2));
    const ImportResult result = Import(env, handler, {path, WriteFile(env, QStringLiteral("n.log"), kNcsaLine)});

    QCOMPARE(result.outcome, outcome);
    QCOMPARE(StoredRows(env), rows);
    QCOMPARE(prompt.messages.size(), 1);
    QCOMPARE(prompt.messages.first().title, QStringLiteral("読込不可"));
    // Takes the text from the same function as the check, so the question reads alike whether the
    // layout fails at the start or halfway down.
    QCOMPARE(prompt.messages.first().text, NotNcsaQuestion(path, LogFileKind::W3cMissingFields).text);
    QCOMPARE(prompt.messages.first().buttons, MsgButtons::YesNo);
}

// A UTF-8 byte-order mark before the first line is no part of it, in either
// format; a download of 5 GB is a row like any other.
void W3cImportTest::byteOrderMarkAndLargeBytes()
{
    test::TestEnvironment env;
    test::ScriptedPrompt prompt;
    ImportHandler handler;
    const QByteArray bom = "\xEF\xBB\xBF";
    // 5368709120 is 5 * 1024^3 and does not fit in 32 bits, whose unsigned maximum is 4294967295.
    // Each format gets one such line behind the mark.
    const QStringList files{
        WriteFile(env, QStringLiteral("u_ex001010.log"),
                  bom + kHeader + "2000-10-10 04:05:00 192.168.0.5 GET /big.iso 5368709120\r\n"),
        WriteFile(env, QStringLiteral("n.log"),
                  bom + "192.168.0.1 - - [10/Oct/2000:13:01:00 +0900] \"GET /big.iso HTTP/1.0\" 200 5368709120\r\n")};
    const ImportResult result = Import(env, handler, files);

    QCOMPARE(result.outcome, ImportOutcome::Completed);
    QVERIFY(prompt.messages.isEmpty());
    // The client address is read because in the NCSA file the mark would otherwise stick to it as
    // the first value of the line. typeof() makes sure that the large count is stored as an
    // integer and not as text or a rounded real.
    QCOMPARE(test::Query(env.dir() + QStringLiteral("logN.mdb"),
                         "SELECT ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ || '|' || 接続日時 || '|' || typeof(送信ﾊﾞｲﾄ) || '|' || 送信ﾊﾞｲﾄ "
                         "FROM WWW ORDER BY rowid"),
             (QStringList{"192.168.0.5|2000-10-10 13:05:00|integer|5368709120",
                          "192.168.0.1|2000-10-10 13:01:00|integer|5368709120"}));
}

// Runs under QCoreApplication without a GUI, so the questions have to be answered by
// ScriptedPrompt and cannot open a window.
QTEST_GUILESS_MAIN(W3cImportTest)
#include "W3cImportTest.moc"
