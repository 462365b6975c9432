/*
 * Runs the view conditions, target filters and measures against small SQLite log files and
 * compares the results with hand-counted numbers or with a plainer query over the same rows. Qt
 * Test calls initTestCase first; it writes, indexes and opens two shared read-only files, one with
 * eight ordinary records and one with awkward addresses. View conditions are built from a kind,
 * filter inputs and a ViewState, then travel as SQL text plus bound values into the counting and
 * measuring calls. Tests that need special statuses, NULL addresses or odd times write a file of
 * their own in the same directory.
 */
#include "analyzer/browse/PeriodSelection.h"
#include "analyzer/browse/TargetFilter.h"
#include "analyzer/browse/ViewConditions.h"
#include "analyzer/browse/ViewMeasures.h"
#include "analyzer/browse/ViewState.h"
#include "analyzer/import/StatusText.h"
#include "analyzer/logdb/LogDatabase.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/logdb/LogTableWriter.h"
#include "analyzer/logdb/SqliteCalls.h"
#include "support/TestEnvironment.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

using namespace quilvo;

// The test data columns pass these enums through Qt's meta-type system. The macro has to stand at
// global scope with the qualified type name, so these lines cannot move into the namespace below.
Q_DECLARE_METATYPE(quilvo::ViewKind)
Q_DECLARE_METATYPE(quilvo::AccessFilter)
Q_DECLARE_METATYPE(quilvo::TargetUrlChoice)

namespace {

// Plain pointers to string literals keep the table below constexpr; Row() turns an entry into what
// the writer takes.
struct Fixture {
    const char *address;
    // Year-to-second text with fixed widths, so sorting it as text also sorts it by time.
    const char *time;
    // A record counts as an error when this text begins with 4 or 5, so "304 Not Modified" belongs
    // to the normal accesses.
    const char *status;
    const char *url;
};

// Sat 6 .. Sat 13 January 2024; nothing on the 11th and 12th.
constexpr Fixture kRows[] = {
    {"192.168.1.5", "2024-01-06 10:00:00", "200 OK", "/index.htm"},                // Sat
    {"10.0.0.1", "2024-01-06 23:59:59", "404 Not Found", "/missing.gif"},          // Sat
    {"203.0.113.9", "2024-01-07 00:00:00", "200 OK", "/Default.htm"},              // Sun
    {"192.168.20.7", "2024-01-07 12:00:00", "500 Server Error", "/cgi-bin/x.cgi"}, // Sun
    {"192.1680.0.1", "2024-01-08 08:00:00", "304 Not Modified", "/img/a.GIF"},     // Mon
    {"172.16.0.1", "2024-01-09 09:00:00", "200 OK", "/docs/page.html"},            // Tue
    {"10.1.2.3", "2024-01-10 10:00:00", "403 Forbidden", "/it's.htm"},             // Wed
    {"198.51.100.1", "2024-01-13 18:00:00", "200 OK", "/sub/default.htm"},         // Sat
};

// Addresses where a prefix range could go wrong: letter case after the
// prefix, the neighbours of the bounds, non-ASCII look-alikes.
constexpr const char *kTrickyAddresses[] = {
    "192.168.1.5", "192.168.", "192.168", "192.168/", "192.168-1",      "192.1680.0.1", "192.168.A.b", "192.168.a.B",
    "10.0.0.1",    "10.",      "10/",     "1a.B",     "1A.c",           "-Abc",         "-abc",        ".Abc",
    "::1",         "::1A",     "%_x",     "%_",       "１９２.168.0.1", "Host1.lan",    "HOST2.LAN",   "",
    "192.168.[1]", "10~",      "1~",      "1\x7f",    "192.168.1.5 ",
};

// Fills only the four fields the fixtures vary; the others keep whatever a default-constructed
// LogRow holds.
LogRow Row(const Fixture &f)
{
    LogRow row;
    row.clientAddress = f.address;
    row.accessTime = f.time;
    row.status = f.status;
    row.url = f.url;
    return row;
}

// The second entry is empty and the last four are default strings. The expected private count of 4
// therefore holds only if blank entries match nothing and a blank does not end the list: 10.*
// comes after one and supplies two of the four records.
std::array<QString, 7> PrivateList()
{
    return {QStringLiteral("192.168.*"), QString(), QStringLiteral("10.*")};
}

// Both dates belong to the period, so the same date twice means that whole day. They must be valid
// ISO dates, because QDate::fromString returns an invalid date for anything else.
PeriodRun Period(const char *start, const char *end, const WeekdayBoxes &boxes)
{
    PeriodRun run;
    run.selection.StartPos = 0;
    run.selection.EndPos = 1;
    run.condition = MakePeriodCondition(QDate::fromString(QLatin1String(start), Qt::ISODate),
                                        QDate::fromString(QLatin1String(end), Qt::ISODate), boxes);
    return run;
}

const WeekdayBoxes kAllDays{true, true, true, true, true, true, true, true};
// Only positions 1 and 7 are on, the weekend of a week that starts on Sunday. If position 1 meant
// Monday, the weekend rows of kindCounts would take in Monday the 8th and lose the Saturdays.
const WeekdayBoxes kWeekend{false, true, false, false, false, false, false, true};

} // namespace

// Qt Test runs the private slots in the order declared, and a slot ending in _data supplies the
// rows for its namesake. The tests only read the two shared files, so none depends on what another
// left behind.
class ViewDatabaseTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void kindCounts_data();
    void kindCounts();
    void selectQueryRuns();
    void prefixRangeKeepsResults_data();
    void prefixRangeKeepsResults();
    void prefixRangeUsesIndex();
    void measures();
    void emptyAllAddressView();
    void targetCounts_data();
    void targetCounts();
    void errorTermKeepsTheLikeRows();
    void countsAlongAnIndexKeepNulls_data();
    void countsAlongAnIndexKeepNulls();
    void wholeTableDayCount_data();
    void wholeTableDayCount();

private:
    QSqlDatabase db() const { return m_db->database(); }
    // An empty target leaves the view's own records; otherwise a record has to meet both
    // conditions to be counted.
    qint64 Count(const SqlCondition &view, const SqlCondition &target = {}) const
    {
        return CountViewRecords(db(), ViewQueryRow::ForCondition(view), target);
    }

    // Members are destroyed in reverse order, so both databases go before the environment whose
    // directory holds their files. Keep this one first.
    test::TestEnvironment env;
    std::unique_ptr<LogDatabase> m_db;
    std::unique_ptr<LogDatabase> m_tricky;
};

// Runs once, before the other slots. For each file the order is create, append, index, and only
// then open read-only, since nothing can be added through the shared handles afterwards.
void ViewDatabaseTest::initTestCase()
{
    const QString path = env.dir() + QStringLiteral("views.mdb");
    MakeLogMdb(path);
    {
        // The inner scope destroys the writer, ending its use of the file, before the indexes are
        // built.
        LogTableWriter writer(path);
        for (const Fixture &f : kRows)
            writer.append(Row(f));
    }
    MakeLogIndex(path);
    m_db = std::make_unique<LogDatabase>(path, LogAccess::ReadOnly);

    const QString trickyPath = env.dir() + QStringLiteral("tricky.mdb");
    MakeLogMdb(trickyPath);
    {
        LogTableWriter writer(trickyPath);
        // Time, status and URL are the same in every record, so only the address can decide which
        // rows a pattern selects.
        for (const char *address : kTrickyAddresses)
            writer.append(Row({address, "2024-01-06 10:00:00", "200 OK", "/"}));
    }
    MakeLogIndex(trickyPath);
    m_tricky = std::make_unique<LogDatabase>(trickyPath, LogAccess::ReadOnly);
}

// The expected counts are worked out by hand from kRows, so a change to that table means
// recounting here. An empty start leaves the view without a period.
void ViewDatabaseTest::kindCounts_data()
{
    QTest::addColumn<ViewKind>("kind");
    QTest::addColumn<AccessFilter>("filter");
    QTest::addColumn<QString>("answer"); // specified address
    QTest::addColumn<QString>("start");  // period, empty for the whole
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("weekend"); // only Saturday and Sunday
    QTest::addColumn<qint64>("count");

    const auto all = AccessFilter::All;
    const auto ok = AccessFilter::NormalOnly;
    QTest::newRow("all") << ViewKind::AllAddresses << all << ""
                         << ""
                         << "" << false << qint64(8);
    QTest::newRow("all normal") << ViewKind::AllAddresses << ok << ""
                                << ""
                                << "" << false << qint64(5);
    QTest::newRow("private") << ViewKind::PrivateAddresses << all << ""
                             << ""
                             << "" << false << qint64(4);
    // Three of the four private records carry 404, 500 or 403, which leaves 192.168.1.5.
    QTest::newRow("private normal") << ViewKind::PrivateAddresses << ok << ""
                                    << ""
                                    << "" << false << qint64(1);
    QTest::newRow("global") << ViewKind::GlobalAddresses << all << ""
                            << ""
                            << "" << false << qint64(4);
    QTest::newRow("global normal") << ViewKind::GlobalAddresses << ok << ""
                                   << ""
                                   << "" << false << qint64(4);
    QTest::newRow("specified") << ViewKind::SpecifiedAddress << all << "172.16.*"
                               << ""
                               << "" << false << qint64(1);
    QTest::newRow("specified not") << ViewKind::SpecifiedAddress << all << "not 172.16.*"
                                   << ""
                                   << "" << false << qint64(7);
    // Both 10.* records are errors, so the switch for normal accesses leaves nothing.
    QTest::newRow("specified normal") << ViewKind::SpecifiedAddress << ok << "10.*"
                                      << ""
                                      << "" << false << qint64(0);
    QTest::newRow("errors") << ViewKind::AccessErrors << all << ""
                            << ""
                            << "" << false << qint64(3);
    // The normal-only switch must not reach the error view. If it were added there, the two
    // conditions would exclude each other and the count would be 0 instead of 3.
    QTest::newRow("errors, switch on") << ViewKind::AccessErrors << ok << ""
                                       << ""
                                       << "" << false << qint64(3);
    QTest::newRow("all, two days") << ViewKind::AllAddresses << all << ""
                                   << "2024-01-06"
                                   << "2024-01-07" << false << qint64(4);
    QTest::newRow("private, two days") << ViewKind::PrivateAddresses << all << ""
                                       << "2024-01-06"
                                       << "2024-01-07" << false << qint64(3);
    QTest::newRow("private normal, two days") << ViewKind::PrivateAddresses << ok << ""
                                              << "2024-01-06"
                                              << "2024-01-07" << false << qint64(1);
    QTest::newRow("errors, two days") << ViewKind::AccessErrors << all << ""
                                      << "2024-01-06"
                                      << "2024-01-07" << false << qint64(2);
    // Takes in 23:59:59 on the 6th but not midnight of the 7th, which is the very next second in
    // the fixture.
    QTest::newRow("single day to 23:59:59") << ViewKind::AllAddresses << all << ""
                                            << "2024-01-06"
                                            << "2024-01-06" << false << qint64(2);
    QTest::newRow("last day") << ViewKind::AllAddresses << all << ""
                              << "2024-01-13"
                              << "2024-01-13" << false << qint64(1);
    // Two records on the 6th, two on the 7th and one on the 13th; Monday to Wednesday drop out
    // although they lie between the dates.
    QTest::newRow("all, weekends") << ViewKind::AllAddresses << all << ""
                                   << "2024-01-06"
                                   << "2024-01-13" << true << qint64(5);
    QTest::newRow("global, weekends") << ViewKind::GlobalAddresses << all << ""
                                      << "2024-01-06"
                                      << "2024-01-13" << true << qint64(2);
    QTest::newRow("errors, weekends") << ViewKind::AccessErrors << all << ""
                                      << "2024-01-06"
                                      << "2024-01-13" << true << qint64(2);
    QTest::newRow("no record in the period") << ViewKind::AllAddresses << all << ""
                                             << "2024-01-11"
                                             << "2024-01-12" << false << qint64(0);
}

// Builds the condition the way a view does, with the period taken from the state and the filter,
// private list and specified address from the inputs, and then counts its records.
void ViewDatabaseTest::kindCounts()
{
    QFETCH(ViewKind, kind);
    QFETCH(AccessFilter, filter);
    QFETCH(QString, answer);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(bool, weekend);
    QFETCH(qint64, count);

    ViewState state;
    // The period has to be in the state before BuildViewCondition reads it. Without this step the
    // state stays as constructed and the whole log is counted.
    if (!start.isEmpty())
        state.ApplyPeriod(Period(qPrintable(start), qPrintable(end), weekend ? kWeekend : kAllDays));
    ViewConditionInputs inputs{filter, PrivateList(), {}};
    // The result is dereferenced directly, so each nonempty answer in the data has to be one that
    // parses.
    if (!answer.isEmpty())
        inputs.specified = *ParseSpecifiedAddressAnswer(answer);
    const KindCondition condition = BuildViewCondition(kind, inputs, state);
    // Checked before counting, because the count means something only for a condition that was not
    // refused.
    QVERIFY(!condition.refusal);
    QCOMPARE(Count(condition.condition), count);
}

// Runs the view's own SELECT instead of a count, to show that its text prepares, that its values
// fit the placeholders and that the newest record comes first.
void ViewDatabaseTest::selectQueryRuns()
{
    const SqlCondition view =
        BuildKindCondition(ViewKind::PrivateAddresses, {AccessFilter::All, PrivateList(), {}}).condition;
    const BoundSql select = ViewSelectQuery(ViewQueryRow::ForCondition(view));
    QSqlQuery query(db());
    QVERIFY2(query.prepare(select.text), qPrintable(query.lastError().text()));
    BindValues(query, select.values);
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    QStringList times;
    // Column 2 is the access time. Exact list equality checks the order as well as the choice of
    // records.
    while (query.next())
        times.append(query.value(2).toString());
    QCOMPARE(times,
             (QStringList{"2024-01-10 10:00:00", "2024-01-07 12:00:00", "2024-01-06 23:59:59", "2024-01-06 10:00:00"}));
}

// In byte order '-' comes just before '.' and '/' just after it, so for 192.168.* the stored
// "192.168-1" and "192.168/" lie right outside the wanted stretch. Other patterns have no
// wildcard, no fixed prefix at all ("*"), mixed letter case, or the characters % and _ that
// standard SQL LIKE treats as wildcards.
void ViewDatabaseTest::prefixRangeKeepsResults_data()
{
    QTest::addColumn<QString>("pattern");
    for (const char *pattern :
         {"192.168.*", "192.168", "192.168.?.*", "192.168.a.*", "192.168.[1]", "10.*", "10*", "1*", "1A.*", "-a*",
          "::1*", "%_*", "192.168.#.*", "１９２.*", "*", "1~", "192.168.1.5"})
        QTest::newRow(pattern) << QString::fromUtf8(pattern);
}

// Adding an index range to a pattern may change its speed but not its rows. The form without a
// range serves as the reference, for the pattern itself and for its negation.
void ViewDatabaseTest::prefixRangeKeepsResults()
{
    QFETCH(QString, pattern);
    const QString column = QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ");
    // QVERIFY leaves through a plain return, which a lambda that returns a list cannot use, so a
    // failing query ends the run with qFatal.
    auto rows = [this](const SqlCondition &condition) {
        QSqlQuery query(m_tricky->database());
        // An index could deliver the rows in address order; sorting by rowid makes the lists
        // comparable whichever way SQLite reads them.
        if (!query.prepare(QStringLiteral("SELECT rowid FROM WWW WHERE ") + condition.text + " ORDER BY rowid"))
            qFatal("%s", qPrintable(query.lastError().text()));
        BindValues(query, condition.values);
        if (!query.exec())
            qFatal("%s", qPrintable(query.lastError().text()));
        QList<qint64> ids;
        while (query.next())
            ids.append(query.value(0).toLongLong());
        return ids;
    };
    const QList<qint64> plain = rows(PatternCondition(column, pattern, MatchSense::Including, PrefixRange::None));
    const QList<qint64> ranged = rows(PatternCondition(column, pattern, MatchSense::Including, PrefixRange::Indexed));
    QCOMPARE(ranged, plain);
    const QList<qint64> negated =
        rows(SqlCondition::Not(PatternCondition(column, pattern, MatchSense::Including, PrefixRange::Indexed)));
    // In SQL a condition that comes out as NULL stays NULL under NOT, and such a row would be in
    // neither list. The sizes adding up to the whole table shows that every address gets a
    // definite yes or no.
    QCOMPARE(negated.size() + ranged.size(), qsizetype(std::size(kTrickyAddresses)));
    const QList<qint64> excluded = rows(PatternCondition(column, pattern, MatchSense::Excluding, PrefixRange::None));
    QCOMPARE(rows(PatternCondition(column, pattern, MatchSense::Excluding, PrefixRange::Indexed)), excluded);
    // Excluding a pattern and negating its including form have to select the same rows, so callers
    // may use either.
    QCOMPARE(excluded, negated);
}

// Equal results would also come from a range that SQLite ignores, so this looks at the query plan
// to see that the address index is chosen.
void ViewDatabaseTest::prefixRangeUsesIndex()
{
    const SqlCondition condition = PatternCondition(QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ"), QStringLiteral("192.168.*"),
                                                    MatchSense::Including, PrefixRange::Indexed);
    QSqlQuery query(m_tricky->database());
    QVERIFY(query.prepare(QStringLiteral("EXPLAIN QUERY PLAN SELECT COUNT(*) FROM WWW WHERE ") + condition.text));
    BindValues(query, condition.values);
    QVERIFY(query.exec());
    QString plan;
    // Column 3 of EXPLAIN QUERY PLAN holds the readable detail, which names the index used.
    while (query.next())
        plan += query.value(3).toString();
    QVERIFY2(plan.contains(QStringLiteral("INDEX ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ")), qPrintable(plan));
}

void ViewDatabaseTest::measures()
{
    // The records fall on the 6th to the 10th and the 13th, six days. The 10th has only a 403, so
    // normal accesses cover five days, and errors occur on the 6th, 7th and 10th.
    QCOMPARE(GetRealDayCnt(db(), {}), 6);
    QCOMPARE(GetRealDayCnt(db(), NormalOnlyTerm()), 5);
    QCOMPARE(GetRealDayCnt(db(), ErrorTerm()), 3);

    const std::optional<LogPeriod> period = ReadViewPeriod(db(), NormalOnlyTerm());
    QVERIFY(period);
    QCOMPARE(period->first, QDateTime(QDate(2024, 1, 6), QTime(10, 0)));
    QCOMPARE(period->last, QDateTime(QDate(2024, 1, 13), QTime(18, 0)));
    // Both end days count, so the 6th to the 13th is 8 although two days in between have no
    // records.
    QCOMPARE(LogSpanDays(period), 8);

    // The all-address view with the switch on and a weekend period.
    ViewState state;
    state.ApplyPeriod(Period("2024-01-07", "2024-01-13", kWeekend));
    // Must follow ApplyPeriod, whose dates go into the condition, and come before
    // MeasureAllAddressView, which takes its records from this query.
    state.ViewQuery(ViewKind::AllAddresses) = ViewQueryRow::ForCondition(
        BuildViewCondition(ViewKind::AllAddresses, {AccessFilter::NormalOnly, {}, {}}, state).condition);
    MeasureAllAddressView(db(), state);
    QVERIFY(state.ViewPeriod);
    QCOMPARE(state.ViewPeriod->first, QDateTime(QDate(2024, 1, 7), QTime(0, 0)));
    QCOMPARE(state.ViewPeriod->last, QDateTime(QDate(2024, 1, 13), QTime(18, 0)));
    QCOMPARE(state.LogSpanDays, 7);
    // Only the 200s on the 7th and the 13th are left: the span from one to the other is 7 days,
    // but just 2 have records.
    QCOMPARE(state.LogDayCount, 2);
}

// With no record to measure, the period stays unset and the day count is 0, while the span is 1
// and not 0.
void ViewDatabaseTest::emptyAllAddressView()
{
    ViewState state;
    const SqlCondition none = Period("2024-01-11", "2024-01-12", kAllDays).condition;
    state.ViewQuery(ViewKind::AllAddresses) = ViewQueryRow::ForCondition(none);
    MeasureAllAddressView(db(), state);
    QVERIFY(!state.ViewPeriod);
    QCOMPARE(state.LogSpanDays, 1);
    QCOMPARE(state.LogDayCount, 0);
    QCOMPARE(Count(none), qint64(0));

    // A view measured before is kept when the view turns empty.
    state.ViewQuery(ViewKind::AllAddresses) = ViewQueryRow::ForCondition({});
    MeasureAllAddressView(db(), state);
    state.ViewQuery(ViewKind::AllAddresses) = ViewQueryRow::ForCondition(none);
    MeasureAllAddressView(db(), state);
    QVERIFY(state.ViewPeriod);
    QCOMPARE(state.ViewPeriod->first, QDateTime(QDate(2024, 1, 6), QTime(10, 0)));
    QCOMPARE(state.LogSpanDays, 8);
    // The day count is measured anew, from 6 to 0, while the period and the span keep their values
    // from the whole log.
    QCOMPARE(state.LogDayCount, 0);
}

void ViewDatabaseTest::targetCounts_data()
{
    QTest::addColumn<ViewKind>("kind");
    QTest::addColumn<TargetUrlChoice>("choice");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("count");
    const auto all = ViewKind::AllAddresses;
    // "/Default.htm" and "/sub/default.htm": letter case and the directory make no difference, and
    // "/index.htm" is not the configured name.
    QTest::newRow("default document") << all << TargetUrlChoice::DefaultDocument << "" << qint64(2);
    // Six URLs end in one of the configured extensions. The two images make up the data row below,
    // so the two choices split the eight records between them.
    QTest::newRow("home page") << all << TargetUrlChoice::HomePage << "" << qint64(6);
    QTest::newRow("data") << all << TargetUrlChoice::Data << "" << qint64(2);
    QTest::newRow("all URLs") << all << TargetUrlChoice::AllUrls << "" << qint64(8);
    // Spaces around the input and the case of NOT do not matter, and the pattern also covers
    // "/img/a.GIF"; 8 less the two images is 6.
    QTest::newRow("NOT *.gif") << all << TargetUrlChoice::SpecifiedUrl << "  nOt *.gif " << qint64(6);
    QTest::newRow("quote is a character") << all << TargetUrlChoice::SpecifiedUrl << "/it's.htm" << qint64(1);
    // An empty pattern selects nothing, unlike the all-URLs choice, which sets no limit.
    QTest::newRow("empty pattern") << all << TargetUrlChoice::SpecifiedUrl << "" << qint64(0);
    QTest::newRow("errors, home page") << ViewKind::AccessErrors << TargetUrlChoice::HomePage << "" << qint64(2);
    QTest::newRow("errors, data") << ViewKind::AccessErrors << TargetUrlChoice::Data << "" << qint64(1);
}

void ViewDatabaseTest::targetCounts()
{
    QFETCH(ViewKind, kind);
    QFETCH(TargetUrlChoice, choice);
    QFETCH(QString, typed);
    QFETCH(qint64, count);
    const TargetFilterSettings settings{QStringLiteral("Default.htm"), QString(),
                                        QStringLiteral("htm,html,asp,pl,cgi")};
    // Default inputs bring no normal-only filter: the all-URLs row expects all 8 records, errors
    // among them.
    const SqlCondition view = BuildKindCondition(kind, {}).condition;
    QCOMPARE(Count(view, TargetFilter(choice, typed, settings)), count);
}

// The error view's comparison keeps the rows of the pattern form, with every
// stored status text and the statuses around the bounds.
void ViewDatabaseTest::errorTermKeepsTheLikeRows()
{
    // Each code from 100 to 699 goes in twice, once with its StatusText and once as the bare
    // number followed by " X".
    std::vector<std::string> statuses;
    for (int code = 100; code < 700; ++code) {
        statuses.emplace_back(StatusText(std::to_string(code)));
        statuses.push_back(std::to_string(code) + " X");
    }
    // '/' and ':' are the neighbours of the digits in byte order, "3\xff" sorts after any ASCII
    // text starting with 3 yet before "4", and "6" comes right after the 5xx texts. A tab, a space
    // or a full-width digit in front keeps the text from starting with an ASCII 4.
    for (const char *odd : {"", "4", "5", "6", "3", "40", "4x", "5xx", "A", "a", "z", "\t404", " 404", "\xef\xbc\x94\x30\x34",
                            "/", ":", "3\xff", "-"})
        statuses.emplace_back(odd);
    const QString path = env.dir() + QStringLiteral("statuses.mdb");
    MakeLogMdb(path);
    {
        LogTableWriter writer(path);
        // The strings stay in the vector, so each c_str() pointer is valid while its row is being
        // appended.
        for (const std::string &status : statuses)
            writer.append(Row({"10.0.0.1", "2024-01-06 10:00:00", status.c_str(), "/"}));
    }
    MakeLogIndex(path);
    const LogDatabase statusDb(path, LogAccess::ReadOnly);
    // Only the condition text is run and nothing is bound, so both terms have to be complete SQL
    // without placeholders.
    const auto rows = [&statusDb](const QString &condition) {
        QSqlQuery query(statusDb.database());
        if (!query.exec(QStringLiteral("SELECT rowid FROM WWW WHERE ") + condition + " ORDER BY rowid"))
            qFatal("%s", qPrintable(query.lastError().text()));
        QList<qint64> ids;
        while (query.next())
            ids.append(query.value(0).toLongLong());
        return ids;
    };
    const QString patterns = QStringLiteral("(ｻｰﾋﾞｽ状態 like '4*' OR ｻｰﾋﾞｽ状態 like '5*')");
    const QList<qint64> errors = rows(ErrorTerm().text);
    QCOMPARE(errors, rows(patterns));
    // Codes 400 to 599 in two forms make 400 rows, and texts such as "4", "40" and "5xx" lift the
    // total above that. It also rules out two empty lists agreeing with each other.
    QVERIFY(errors.size() > 400);
    QCOMPARE(rows(NormalOnlyTerm().text), rows(QStringLiteral("not ") + patterns));
}

void ViewDatabaseTest::countsAlongAnIndexKeepNulls_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<qint64>("count");
    // Of the 11 addresses two begin with 10. and drop out. The two NULL ones become empty text
    // through ifnull and stay, which gives 9.
    QTest::newRow("keeps NULL addresses") << QStringLiteral("ifnull(ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ, '') not like '10.*'")
                                          << QVariantList{} << qint64(9);
    const SqlCondition global = BuildKindCondition(ViewKind::GlobalAddresses, {{}, PrivateList(), {}}).condition;
    // Three addresses are private and two are NULL. Without ifnull a NULL address satisfies
    // neither the pattern nor its negation, so 11 - 3 - 2 = 6.
    QTest::newRow("global view") << global.text << global.values << qint64(6);
}

// A count SQLite answers by reading a whole index is split into ranges of the
// indexed column; the records whose column is NULL lie in no range.
void ViewDatabaseTest::countsAlongAnIndexKeepNulls()
{
    QFETCH(QString, condition);
    QFETCH(QVariantList, values);
    QFETCH(qint64, count);
    const QString path = env.dir() + QStringLiteral("null-addresses.mdb");
    // The test function runs once per data row; the first run makes the file and the second reuses
    // it.
    if (!QFile::exists(path)) {
        MakeLogMdb(path);
        {
            LogTableWriter writer(path);
            for (const char *address : {"10.0.0.1", "192.168.0.1", "203.0.113.9", "a.example", "b.example",
                                        "c.example", "10.1.1.1", "x", "y", "z", "w"})
                writer.append(Row({address, "2024-01-06 10:00:00", "200 OK", "/"}));
        }
        MakeLogIndex(path);
        SqliteHandle db = OpenSqlite(path, SqliteOpen::ReadWrite);
        ExecSql(db.get(), "UPDATE WWW SET ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ = NULL WHERE rowid IN (3, 8)", QStringLiteral("cannot change"));
    }
    const LogDatabase nulls(path, LogAccess::ReadOnly);
    QSqlQuery plan(nulls.database());
    QVERIFY(plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN SELECT COUNT(*) FROM WWW WHERE ") + condition));
    BindValues(plan, values);
    QVERIFY(plan.exec() && plan.next());
    // The split applies only when SQLite reads a covering index, so the plan is checked first;
    // otherwise the count could be right without having gone that way.
    QVERIFY2(plan.value(3).toString().contains(QStringLiteral("COVERING INDEX")), qPrintable(plan.value(3).toString()));
    QCOMPARE(CountViewRecords(nulls.database(), ViewQueryRow::ForCondition({condition, values})), count);
}

void ViewDatabaseTest::wholeTableDayCount_data()
{
    QTest::addColumn<QStringList>("times");
    QTest::addColumn<bool>("withNumber");
    // Four different dates over the whole table, with a change of day at midnight and a change of
    // year.
    QTest::newRow("dates") << QStringList{"2024-01-06 23:59:59", "2024-01-07 00:00:00", "2024-01-07 10:00:00",
                                          "2024-12-31 23:00:00", "2025-01-01 00:00:00"}
                           << false;
    QTest::newRow("empty table") << QStringList{} << false;
    QTest::newRow("no time") << QStringList{"", "2024-01-07 10:00:00"} << false;
    // A bare date and a full time on the same day share their first ten characters, so these three
    // texts make two days.
    QTest::newRow("date alone") << QStringList{"2024-01-07", "2024-01-07 10:00:00", "2024-01-08"} << false;
    QTest::newRow("short text") << QStringList{"2024", "2024-01-07 10:00:00"} << false;
    // substr counts characters, not bytes, so the full-width year gives a different ten-character
    // text and a second day.
    QTest::newRow("full-width digits") << QStringList{"２０２４-01-07 10:00:00", "2024-01-07 10:00:00"} << false;
    QTest::newRow("T after the date") << QStringList{"2024-01-07T10:00:00", "2024-01-07 10:00:00"} << false;
    QTest::newRow("a number") << QStringList{"2024-01-07 10:00:00"} << true;
}

// The dates are counted through the time index, of the whole table and of a
// view's records; the counting query stays the reference, odd times included.
void ViewDatabaseTest::wholeTableDayCount()
{
    QFETCH(QStringList, times);
    QFETCH(bool, withNumber);
    const QString path = env.dir() + QStringLiteral("days.mdb");
    MakeLogMdb(path);
    {
        LogTableWriter writer(path);
        std::vector<std::string> texts;
        for (const QString &time : times)
            texts.push_back(time.toStdString());
        // All texts were converted beforehand and outlive this loop, so accessTime can refer to
        // them while the rows are written.
        for (size_t i = 0; i < texts.size(); ++i) {
            LogRow row;
            row.accessTime = texts[i];
            // Every third row, starting with the second, is an error. In the "dates" case the
            // errors fall on 2024-01-07 and 2025-01-01 and the normal rows on three days;
            // 2024-01-07 is in both groups, so the parts add up to 5 while the whole table has 4.
            row.status = i % 3 == 1 ? "404 Not Found" : "200 OK";
            writer.append(row);
        }
    }
    {
        SqliteHandle raw = OpenSqlite(path, SqliteOpen::ReadWrite);
        // The number goes in through raw SQL because a LogRow is given its time as text. The index
        // is built afterwards over all the rows.
        if (withNumber)
            ExecSql(raw.get(), "INSERT INTO WWW(接続日時) VALUES (20240101)", {});
        BuildLogIndexes(raw.get(), path);
    }
    const LogDatabase days(path, LogAccess::ReadOnly);
    for (const SqlCondition &condition : {SqlCondition{}, NormalOnlyTerm(), ErrorTerm()}) {
        QSqlQuery reference(days.database());
        const QString where = condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition.text;
        // COUNT(DISTINCT) skips NULL and takes the first ten characters of any other value as its
        // day. Nothing is bound here either, so the condition text must stand alone.
        QVERIFY(reference.exec(QStringLiteral("SELECT COUNT(DISTINCT substr(接続日時, 1, 10)) FROM WWW") + where) &&
                reference.next());
        QCOMPARE(GetRealDayCnt(days.database(), condition), reference.value(0).toInt());
    }
}

// The .moc include below is needed because a class with Q_OBJECT is defined in this .cpp itself.
QTEST_GUILESS_MAIN(ViewDatabaseTest)
#include "ViewDatabaseTest.moc"
