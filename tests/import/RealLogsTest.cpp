// The parser over every line of public real-world access logs.
#include "analyzer/import/LogLineParser.h"
#include "support/TestEnvironment.h"
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTest>

using namespace quilvo;

namespace {

// Totals over one log, gathered by parseFile and count. With nothing excluded, lines equals stored
// plus the sum of the errors.
struct LogFigures {
    int lines = 0;
    int stored = 0;
    QMap<QString, int> errors; // reason -> lines
    int zeroBytes = 0;
    int emptyStatus = 0;
    int methodWithoutUrl = 0;
    int urlsAtWidth = 0; // URLs of exactly 255 bytes: cut ones
    int invalidUtf8Values = 0;
    QSet<QString> statuses;
    QString firstTime;
};

// The size is passed along because a string_view need not end in a zero byte.
bool validUtf8(std::string_view value)
{
    return QByteArrayView(value.data(), static_cast<qsizetype>(value.size())).isValidUtf8();
}

// Adds one stored row to the totals. The texts kept (statuses and firstTime) are copied into
// QString, so they outlive the line the row was read from.
void count(LogFigures &figures, const LogRow &row)
{
    ++figures.stored;
    // A comparison adds 0 or 1, so these lines count rows without branches.
    figures.zeroBytes += row.bytes == 0;
    figures.emptyStatus += row.status.empty();
    figures.methodWithoutUrl += !row.method.empty() && row.url.empty();
    figures.urlsAtWidth += row.url.size() == 255;
    // Counts values and not rows: a row whose URL and parameters are both invalid adds 2. The
    // access time is not among the six values checked.
    for (std::string_view value : {row.clientAddress, row.userName, row.status, row.method, row.url, row.parameters})
        figures.invalidUtf8Values += !validUtf8(value);
    figures.statuses.insert(QString::fromUtf8(row.status.data(), static_cast<qsizetype>(row.status.size())));
    // Set by the first stored row and then left alone, as it is no longer empty.
    if (figures.firstTime.isEmpty())
        figures.firstTime = QString::fromUtf8(row.accessTime.data(), static_cast<qsizetype>(row.accessTime.size()));
}

// Parses every LF-ended line (a CR before the LF dropped), local offset +0900, nothing excluded.
LogFigures parseFile(const QString &name)
{
    QFile file(QStringLiteral(QUILVO_REAL_LOGS "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    const QByteArray content = file.readAll();
    LogLineParser parser(QStringLiteral("+0900"), NotExtList());
    LogFigures figures;
    // A copy of the line, not a reference, since the CR is chopped off it below.
    for (QByteArray line : content.split('\n')) {
        // Skips blank lines and the empty piece after the final LF. A line holding just a CR
        // passes this check, so it is counted and handed to the parser as an empty line.
        if (line.isEmpty())
            continue;
        if (line.endsWith('\r'))
            line.chop(1);
        ++figures.lines;
        // The catch sits inside the loop, so a malformed line is tallied under its reason and
        // reading goes on with the next.
        try {
            // The row is read only after Stored, and while the line it was parsed from is still
            // alive.
            if (parser.GetWebItem(std::string_view(line.constData(), static_cast<std::size_t>(line.size()))) ==
                LogLineParser::Result::Stored)
                count(figures, parser.row());
        } catch (const LineError &error) {
            ++figures.errors[QString::fromUtf8(error.what())];
        }
    }
    return figures;
}

} // namespace

class RealLogsTest : public QObject {
    Q_OBJECT
    test::TestEnvironment m_env;

private slots:
    void everyLineParses_data();
    void everyLineParses();
    void nasaRequestsWithoutProtocol();
    void nasaBrokenLines();
    void elasticCommonBytesAndStatuses();
    void elasticCombinedFirstToLastQuote();
    void zanbilLongUrlsCut();
};

void RealLogsTest::everyLineParses_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("firstTime"); // the first line's time moved into +0900

    // The expected time is the log's own time moved by the difference of the offsets. From -0400
    // to +0900 is 13 hours, so 00:00:01 becomes 13:00:01; from +0330 it is 5 hours 30 minutes, so
    // 03:56:14 becomes 09:26:14.
    QTest::newRow("NASA, -0400") << "nasa_aug95_common.log" << 1880 << "1995-08-01 13:00:01";
    QTest::newRow("elastic, +0000") << "elastic_common.log" << 5000 << "2015-05-17 19:05:03";
    QTest::newRow("elastic combined") << "elastic_combined.log" << 3000 << "2015-05-20 05:05:50";
    // 17 hours lie between -0800 and +0900, so 2004-03-07 16:05:49 moves into the next day.
    QTest::newRow("twiki, CR LF, -0800") << "twiki_common_crlf.log" << 1406 << "2004-03-08 09:05:49";
    QTest::newRow("zanbil, +0330") << "zanbil_common.log" << 1000 << "2019-01-22 09:26:14";
}

void RealLogsTest::everyLineParses()
{
    QFETCH(QString, file);
    QFETCH(int, lines);
    QFETCH(QString, firstTime);

    const LogFigures figures = parseFile(file);
    // Compared first, so that a failure shows the reasons and how often they occurred instead of a
    // bare count.
    QCOMPARE(figures.errors, (QMap<QString, int>()));
    QCOMPARE(figures.lines, lines);
    // Along with the empty error map this shows that no line was silently excluded.
    QCOMPARE(figures.stored, lines);
    QCOMPARE(figures.invalidUtf8Values, 0);
    QCOMPARE(figures.firstTime, firstTime);
}

void RealLogsTest::nasaRequestsWithoutProtocol()
{
    QCOMPARE(parseFile(QStringLiteral("nasa_aug95_common.log")).methodWithoutUrl, 7);
}

void RealLogsTest::nasaBrokenLines()
{
    // 50 line feeds inside records and a cut-off last record: at most 51
    // records lose their form, the other lines are whole records.
    const LogFigures figures = parseFile(QStringLiteral("nasa_aug95_raw.log"));
    // 1880 records plus the 50 line feeds inside them: 1880 + 50 = 1930.
    QCOMPARE(figures.lines, 1930);
    // A lower bound of 1829, because a broken record may still leave a piece that parses as a row.
    QVERIFY(figures.stored >= 1880 - 51);
    // value() gives 0 for a reason that did not occur, so a missing reason fails the check.
    QVERIFY(figures.errors.value(QStringLiteral("no [ ... ] time")) > 0);
    QVERIFY(figures.errors.value(QStringLiteral("one double quote only")) > 0);
    QVERIFY(figures.statuses.contains(QString())); // ...HTTP/1.0" 30: status and bytes both empty
    QCOMPARE(figures.invalidUtf8Values, 0);
}

void RealLogsTest::elasticCommonBytesAndStatuses()
{
    const LogFigures figures = parseFile(QStringLiteral("elastic_common.log"));
    QCOMPARE(figures.zeroBytes, 432);
    QCOMPARE(figures.urlsAtWidth, 1);
    // Compared as sets: the order does not matter, but one status more or less than these seven
    // fails.
    const QSet<QString> expected{QStringLiteral("200(正常)"),       QStringLiteral("304(変更無)"),
                                 QStringLiteral("301(永久に削除)"), QStringLiteral("404(存在しないﾘｿｰｽ)"),
                                 QStringLiteral("206(部分ｺﾝﾃﾝﾂ)"),  QStringLiteral("500(内部ｴﾗｰ)"),
                                 QStringLiteral("403(ｱｸｾｽ禁止)")};
    QCOMPARE(figures.statuses, expected);
}

void RealLogsTest::elasticCombinedFirstToLastQuote()
{
    const LogFigures figures = parseFile(QStringLiteral("elastic_combined.log"));
    // The request runs from the first to the last double quote. A combined line normally ends with
    // its quoted user agent, so nothing remains for status and bytes. 2999 rows have an empty
    // status, the one left has "Mozilla/5.0", and all 3000 have zero bytes.
    QCOMPARE(figures.emptyStatus, 2999);
    QCOMPARE(figures.zeroBytes, 3000);
    QCOMPARE(figures.statuses, (QSet<QString>{QString(), QStringLiteral("Mozilla/5.0")}));
}

void RealLogsTest::zanbilLongUrlsCut()
{
    const LogFigures figures = parseFile(QStringLiteral("zanbil_common.log"));
    QCOMPARE(figures.urlsAtWidth, 96);
    // The 96 cut URLs are still valid UTF-8, so the cut did not split a character.
    QCOMPARE(figures.invalidUtf8Values, 0);
}

QTEST_GUILESS_MAIN(RealLogsTest)
#include "RealLogsTest.moc"
