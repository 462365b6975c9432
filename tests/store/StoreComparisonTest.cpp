// The same logs (every real log and a generated one with the texts that
// test folding, quoting and ordering) imported into a file and into a real
// server by quilvo-cli, then compared: the dump in time order and every
// tally of every view and time unit byte for byte as quilvo-cli prints them,
// the export's rows, and through the two stores themselves each view's
// count, period, dates and URL tally.
#include "support/ClickHouseServer.h"
#include "support/CliRunner.h"
#include "support/TestEnvironment.h"
#include "analyzer/browse/PeriodSelection.h"
#include "analyzer/browse/TargetFilter.h"
#include "analyzer/browse/ViewConditions.h"
#include "analyzer/browse/ViewState.h"
#include "analyzer/store/ClickHouseStore.h"
#include "analyzer/store/FileStore.h"
#include <QDir>
#include <QFile>
#include <QtTest>
#include <algorithm>
#include <memory>

using namespace quilvo;
using quilvo::test::ClickHouseServer;
using quilvo::test::CliResult;
using quilvo::test::RunCli;

namespace {

// Imports the same logs into a file and into a server, then requires equal answers from both.
// initTestCase gathers the logs, adds the one GeneratedLog makes and runs both imports; the later
// tests only read the two stores. Each entry of Views describes a selection twice, as options for
// quilvo-cli and as fields that ConditionOf turns into an SqlCondition. The tallies and exports go
// through the command line, storeMeasures through the store classes. These settings are passed
// with each tally and export, and ConditionOf repeats them in its own form, so a change here has
// to be made there too.
const QStringList kFixedSettings{QStringLiteral("--private"), QStringLiteral("10.*,172.16.*,192.168.*,127.*"),
                                 QStringLiteral("--default-docs"), QStringLiteral("index.html,default.htm"),
                                 QStringLiteral("--home-ext"), QStringLiteral("html,htm,shtml")};

// Lines whose texts differ only in letter case (ASCII and beyond), hold
// quotes, backslashes and Japanese, and fall on every weekday and hour of
// two months, with statuses of every class; oldest first, as a server's log
// is written.
QByteArray GeneratedLog()
{
    // The moduli used below (7 hosts, 15 URLs, 8 statuses, 4 users) are the lengths of these
    // arrays; an entry added or removed needs its modulus changed with it.
    const char *const hosts[] = {"192.168.1.7", "10.0.0.3", "203.0.113.9", "Host.Example.COM", "host.example.com",
                                 "172.16.4.4", "198.51.100.20"};
    const char *const urls[] = {"/Docs/Index.html", "/docs/index.html", "/b.HTML",         "/B.html",
                                "/img/Logo.GIF",    "/img/logo.gif",    "/日本語/ﾃｽﾄ.html", "/Ä.gif",
                                "/ä.gif",           "/it's/a\\b.htm",   "/search?q=ABC",   "/index.html",
                                "/data/report.csv", "/default.htm",     "/images/x.png"};
    const char *const statuses[] = {"200", "304", "404", "500", "403", "200", "302", "200"};
    const char *const users[] = {"-", "Alice", "alice", "-"};
    std::vector<std::pair<QByteArray, QByteArray>> lines; // (sortable time, line)
    for (int i = 0; i < 600; ++i) {
        const int day = i % 45;
        const QByteArray date = day < 31 ? QByteArray::number(day + 1).rightJustified(2, '0') + "/Mar/2021"
                                         : QByteArray::number(day - 30).rightJustified(2, '0') + "/Apr/2021";
        const QByteArray time = QByteArray::number(i * 7 % 24).rightJustified(2, '0') + ":" +
                                QByteArray::number(i % 60).rightJustified(2, '0') + ":" +
                                QByteArray::number(i % 3).rightJustified(2, '0');
        const QByteArray bytes = i % 11 == 0 ? QByteArray("-") : QByteArray::number(i * 37);
        const QByteArray sortable = QByteArray(day < 31 ? "03" : "04") + date.left(2) + time;
        lines.emplace_back(sortable, QByteArray(hosts[i % 7]) + " - " + users[i % 4] + " [" + date + ":" + time +
                                         " +0000] \"GET " + urls[(i * 5 + i / 15) % 15] + " HTTP/1.1\" " +
                                         statuses[i % 8] + " " + bytes + "\n");
    }
    // Some lines share a second: 0 and 360 agree in day, hour, minute and second but have
    // different hosts. The stable sort keeps such lines in the order they were generated.
    std::stable_sort(lines.begin(), lines.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QByteArray log;
    for (const auto &line : lines)
        log += line.second;
    return log;
}

// One selection in two forms: options is what quilvo-cli is given, the other fields are what
// ConditionOf reads. Nothing compares the two forms with each other, so they must be kept in step
// by hand.
struct View {
    const char *name;
    QStringList options; // quilvo-cli's
    ViewKind kind = ViewKind::AllAddresses;
    AccessFilter filter = AccessFilter::All;
    QString address = {};
    // True selects the one period and set of weekdays written out in ConditionOf; the dates are
    // not taken from options.
    bool period = false;
    TargetUrlChoice target = TargetUrlChoice::AllUrls;
    // The pattern that goes with target, without the "url:" prefix the command line needs.
    QString typed = {};
};

// The test rows carry an index into this list, and storeMeasures looks its view up by it. Entries
// are initialised by position, so one that sets a late field must also spell out those before it,
// as the period entry does with {} for the address.
const std::vector<View> &Views()
{
    static const std::vector<View> views{
        {"all", {}},
        {"all, ok only", {QStringLiteral("--ok-only")}, ViewKind::AllAddresses, AccessFilter::NormalOnly},
        {"private", {QStringLiteral("--view"), QStringLiteral("private")}, ViewKind::PrivateAddresses},
        {"private, ok only",
         {QStringLiteral("--view"), QStringLiteral("private"), QStringLiteral("--ok-only")},
         ViewKind::PrivateAddresses,
         AccessFilter::NormalOnly},
        {"global", {QStringLiteral("--view"), QStringLiteral("global")}, ViewKind::GlobalAddresses},
        {"global, ok only",
         {QStringLiteral("--view"), QStringLiteral("global"), QStringLiteral("--ok-only")},
         ViewKind::GlobalAddresses,
         AccessFilter::NormalOnly},
        {"typed address",
         {QStringLiteral("--view"), QStringLiteral("address:192.168.*")},
         ViewKind::SpecifiedAddress,
         AccessFilter::All,
         QStringLiteral("192.168.*")},
        {"typed address with letters",
         {QStringLiteral("--view"), QStringLiteral("address:HOST.*")},
         ViewKind::SpecifiedAddress,
         AccessFilter::All,
         QStringLiteral("HOST.*")},
        {"typed address excluded",
         {QStringLiteral("--view"), QStringLiteral("address:NOT 1*")},
         ViewKind::SpecifiedAddress,
         AccessFilter::All,
         QStringLiteral("NOT 1*")},
        {"errors", {QStringLiteral("--view"), QStringLiteral("errors")}, ViewKind::AccessErrors},
        {"period with weekdays",
         {QStringLiteral("--period"), QStringLiteral("2021-03-05..2021-04-02"), QStringLiteral("--weekdays"),
          QStringLiteral("1,3,7")},
         ViewKind::AllAddresses,
         AccessFilter::All,
         {},
         true},
        {"target URL", {QStringLiteral("--target"), QStringLiteral("url:*.GIF")}, ViewKind::AllAddresses,
         AccessFilter::All, {}, false, TargetUrlChoice::SpecifiedUrl, QStringLiteral("*.GIF")},
        {"target URL excluded", {QStringLiteral("--target"), QStringLiteral("url:NOT /images/*")},
         ViewKind::AllAddresses, AccessFilter::All, {}, false, TargetUrlChoice::SpecifiedUrl,
         QStringLiteral("NOT /images/*")},
        {"default documents", {QStringLiteral("--target"), QStringLiteral("default")}, ViewKind::AllAddresses,
         AccessFilter::All, {}, false, TargetUrlChoice::DefaultDocument},
        {"home pages", {QStringLiteral("--target"), QStringLiteral("home")}, ViewKind::AllAddresses,
         AccessFilter::All, {}, false, TargetUrlChoice::HomePage},
        {"data", {QStringLiteral("--target"), QStringLiteral("data")}, ViewKind::AllAddresses, AccessFilter::All, {},
         false, TargetUrlChoice::Data},
    };
    return views;
}

// The view's condition as the builders write it, with the settings kFixedSettings gives quilvo-cli.
SqlCondition ConditionOf(const View &view)
{
    ViewConditionInputs inputs;
    inputs.filter = view.filter;
    // The same four patterns as --private in kFixedSettings, as a list instead of one
    // comma-separated text.
    inputs.privateAddressList = {QStringLiteral("10.*"), QStringLiteral("172.16.*"), QStringLiteral("192.168.*"),
                                 QStringLiteral("127.*")};
    // When the address gives no answer, inputs.specified keeps its initial value.
    if (const auto answer = ParseSpecifiedAddressAnswer(view.address))
        inputs.specified = *answer;
    ViewState state;
    if (view.period) {
        // The braces clear all boxes first. The indexes are the numbers of the view's --weekdays
        // 1,3,7, used unchanged, so box 7 has to exist.
        WeekdayBoxes boxes{};
        boxes[1] = boxes[3] = boxes[7] = true;
        PeriodRun run;
        // Both dates must match the view's --period 2021-03-05..2021-04-02.
        run.condition = MakePeriodCondition(QDate(2021, 3, 5), QDate(2021, 4, 2), boxes);
        // The period reaches the condition only through state, so it has to be applied before
        // BuildViewCondition is called.
        state.ApplyPeriod(run);
    }
    const KindCondition kind = BuildViewCondition(view.kind, inputs, state);
    // The two default documents are separate values here, and the extensions start with a comma,
    // unlike the text given to --home-ext.
    TargetFilterSettings settings{QStringLiteral("index.html"), QStringLiteral("default.htm"),
                                  QStringLiteral(",html,htm,shtml")};
    return JoinViewAndTarget(kind.condition, TargetFilter(view.target, view.typed, settings));
}

// Makes two exports comparable whatever the order of their lines, while repeated lines still
// count. A file that cannot be opened gives an empty result, just as an empty file does, so the
// caller has to rule that out. The piece after a final line break is empty and sorts to the front.
QByteArray SortedLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = file.readAll().split('\n');
    std::sort(lines.begin(), lines.end());
    return lines.join('\n');
}

} // namespace

// The three tests driven by views share their rows through addViewRows and differ in the columns
// they fetch. All of them depend on the imports of initTestCase, and none changes a store, so they
// can run in any order or singly.
class StoreComparisonTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void dumpInTimeOrder();
    void tallies_data();
    void tallies();
    void exportedRows_data();
    void exportedRows();
    void storeMeasures_data();
    void storeMeasures();

private:
    CliResult cli(const QStringList &args) { return RunCli(args, &env); }
    void addViewRows();

    // Declared before the server and so destroyed after it; the folder's object outlives the
    // server even if cleanupTestCase has not released it.
    test::TestEnvironment env;
    std::unique_ptr<ClickHouseServer> server;
    QString file;
    QString location; // the server's store
    QStringList logs;
};

void StoreComparisonTest::initTestCase()
{
    // A skip in initTestCase skips the whole test class, so without a server nothing here is
    // compared.
    if (const QString why = ClickHouseServer::MissingReason(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QString error;
    server = ClickHouseServer::Start(error);
    QVERIFY2(server, qPrintable(error));
    // The port is known only once the server has started, so the address cannot be a constant.
    location = QStringLiteral("clickhouse://127.0.0.1:%1/default").arg(server->httpPort());

    const QDir real(QStringLiteral(QUILVO_REAL_LOGS));
    // Sorting by name fixes the order of import, which would otherwise depend on the file system.
    for (const QString &name : real.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name))
        logs.append(real.filePath(name));
    // A missing or empty folder yields no names rather than an error. Without this check the
    // comparison would go on with the generated log alone.
    QVERIFY(logs.size() >= 2);
    QFile generated(env.dir() + QStringLiteral("generated.log"));
    QVERIFY(generated.open(QIODevice::WriteOnly));
    generated.write(GeneratedLog());
    // Closing writes out the buffered text before another process reads the file.
    generated.close();
    logs.append(generated.fileName());

    file = env.dir() + QStringLiteral("logs.mdb");
    const CliResult toFile = cli(QStringList{QStringLiteral("import"), QStringLiteral("-o"), file} + logs);
    QVERIFY2(toFile.exitCode == 0, toFile.err.constData());
    // Both imports get the same list in the same order; the URL tally in storeMeasures depends on
    // that order.
    const CliResult toServer = cli(QStringList{QStringLiteral("import"), QStringLiteral("-o"), location} + logs);
    QVERIFY2(toServer.exitCode == 0, toServer.err.constData());
    QCOMPARE(toServer.out, toFile.out); // the same rows counted, the same period
}

void StoreComparisonTest::cleanupTestCase()
{
    server.reset();
}

void StoreComparisonTest::dumpInTimeOrder()
{
    // Time order also settles ties by the columns, so two stores that keep their rows differently
    // can still print the same bytes.
    const CliResult fromFile = cli({QStringLiteral("dump"), QStringLiteral("--order"), QStringLiteral("time"), file});
    const CliResult fromServer =
        cli({QStringLiteral("dump"), QStringLiteral("--order"), QStringLiteral("time"), location});
    QVERIFY2(fromFile.exitCode == 0, fromFile.err.constData());
    QVERIFY2(fromServer.exitCode == 0, fromServer.err.constData());
    // Two equally short dumps would also be equal. The generated log gives only 600 lines, so this
    // number also proves that the real logs arrived.
    QVERIFY(fromFile.out.count('\n') > 14000);
    // A plain QVERIFY, as printing two outputs of this size would help nobody.
    QVERIFY(fromServer.out == fromFile.out);
}

// Shared by three tests: tallies fetches the options, storeMeasures the index and exportedRows
// both. QFETCH needs the exact type of the column, hence the conversion to int.
void StoreComparisonTest::addViewRows()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("view");
    for (size_t i = 0; i < Views().size(); ++i)
        QTest::newRow(Views()[i].name) << Views()[i].options << int(i);
}

void StoreComparisonTest::tallies_data()
{
    addViewRows();
}

// Every tally but the URL tally, whose spelling of a group storeMeasures compares.
void StoreComparisonTest::tallies()
{
    QFETCH(QStringList, options);
    // Each entry is a tally's name followed by its own options. With the seven time units below
    // this makes ten tallies, so each view costs twenty runs of quilvo-cli.
    std::vector<QStringList> tallies{{QStringLiteral("client-url")},
                                     {QStringLiteral("weekday-hour")},
                                     {QStringLiteral("weekday-hour"), QStringLiteral("--average")}};
    for (const char *unit : {"hour", "date", "weekday", "month", "quarter", "year", "day"})
        tallies.push_back({QStringLiteral("url-time"), QStringLiteral("--unit"), QLatin1String(unit)});
    for (const QStringList &tally : tallies) {
        // The order is the tally's name, its own options, the view's options, the fixed settings
        // and last the store, for example tally url-time --unit hour --ok-only, the settings, then
        // the file. Only that last argument differs between the two runs.
        const QStringList args = QStringList{QStringLiteral("tally"), tally.front()} + tally.mid(1) + options +
                                 kFixedSettings;
        const CliResult fromFile = cli(args + QStringList{file});
        const CliResult fromServer = cli(args + QStringList{location});
        QVERIFY2(fromFile.exitCode == 0, fromFile.err.constData());
        QVERIFY2(fromServer.exitCode == 0, fromServer.err.constData());
        // The message names the tally, since the test row names only the view.
        QVERIFY2(fromServer.out == fromFile.out, qPrintable(tally.join(QLatin1Char(' '))));
    }
}

void StoreComparisonTest::exportedRows_data()
{
    addViewRows();
}

// The same rows; their order among records of one second is the file's
// rowid order there and the columns' order on a server.
void StoreComparisonTest::exportedRows()
{
    QFETCH(QStringList, options);
    QFETCH(int, view);
    // The index in the name keeps each view's export apart, so a run that wrote nothing cannot be
    // mistaken for a good one by finding an earlier view's file.
    const QString fromFile = env.dir() + QStringLiteral("file-%1.csv").arg(view);
    const QString fromServer = env.dir() + QStringLiteral("server-%1.csv").arg(view);
    const CliResult a = cli(QStringList{QStringLiteral("export")} + options + kFixedSettings + QStringList{file, fromFile});
    const CliResult b =
        cli(QStringList{QStringLiteral("export")} + options + kFixedSettings + QStringList{location, fromServer});
    QVERIFY2(a.exitCode == 0, a.err.constData());
    QVERIFY2(b.exitCode == 0, b.err.constData());
    const QByteArray rows = SortedLines(fromFile);
    // SortedLines also returns nothing for a file it cannot open, and two such results would
    // compare equal.
    QVERIFY(!rows.isEmpty());
    QVERIFY(SortedLines(fromServer) == rows);
}

void StoreComparisonTest::storeMeasures_data()
{
    addViewRows();
}

void StoreComparisonTest::storeMeasures()
{
    QFETCH(int, view);
    // Both stores get the very same condition, so a difference found here lies in how they answer
    // and not in how quilvo-cli reads its options.
    const SqlCondition condition = ConditionOf(Views()[size_t(view)]);
    FileStore fileStore(file);
    const std::unique_ptr<LogStore> serverStore = OpenClickHouseStore(server->endpoint());
    const qint64 count = fileStore.countRecords(condition);
    // A view that selects no record would agree on both sides without proving anything, so each
    // view has to match something in the logs.
    QVERIFY(count > 0);
    QCOMPARE(serverStore->countRecords(condition), count);
    const std::optional<LogPeriod> period = fileStore.readPeriod(condition);
    const std::optional<LogPeriod> serverPeriod = serverStore->readPeriod(condition);
    // Both values are checked before either is dereferenced below.
    QVERIFY(period && serverPeriod);
    QCOMPARE(serverPeriod->first, period->first);
    QCOMPARE(serverPeriod->last, period->last);
    QCOMPARE(serverStore->countDates(condition), fileStore.countDates(condition));

    // The URL tally: the same groups, counts, order and spellings (the logs
    // are imported oldest first, so a group's first record is its earliest).
    const std::vector<UrlCount> expected = fileStore.urlTally(condition);
    const std::vector<UrlCount> actual = serverStore->urlTally(condition);
    // The sizes come first: QCOMPARE leaves the function on a mismatch, so the loop cannot index
    // past the end of expected.
    QCOMPARE(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        // Comparing by position makes the order of the groups part of the test, including groups
        // with equal counts.
        QCOMPARE(actual[i].url, expected[i].url);
        QCOMPARE(actual[i].count, expected[i].count);
    }
}

QTEST_GUILESS_MAIN(StoreComparisonTest)
#include "StoreComparisonTest.moc"
