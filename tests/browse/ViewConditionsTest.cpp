/*
 * Checks how the kind of view, the access filter and the chosen period combine into one SQL
 * condition, and how that becomes the select and count queries. BuildKindCondition makes the
 * address or error part, BuildViewCondition adds the period held in ViewState, and ViewQueryRow
 * carries the result to the query builders. Values have to stay in the order of their placeholders
 * through every join, so text and values are compared together. Parsing of the typed address,
 * literal prefixes and captions are tested separately.
 */
#include "analyzer/browse/ViewConditions.h"
#include "analyzer/browse/ViewKind.h"
#include "analyzer/browse/ViewQuery.h"
#include "analyzer/browse/ViewState.h"
#include "support/TestEnvironment.h"
#include <QtTest>

using namespace quilvo;

Q_DECLARE_METATYPE(quilvo::ViewKind)
Q_DECLARE_METATYPE(quilvo::AccessFilter)

namespace {

// The bounds are quoted and so compare as text: 404 and 500 fall between '4' and '6' and are
// excluded, while 200 and 304 remain.
const QString kNormal = QStringLiteral("not (ｻｰﾋﾞｽ状態 >= '4' AND ｻｰﾋﾞｽ状態 < '6')");
// The pattern is paired with a range on its literal prefix. For 10.* that is from "10." up to but
// not including "10/", since the slash is the character after the dot.
const QString kRange = QStringLiteral("(ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ like ? AND ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ >= ? AND ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ < ?)");
// The exact opposite of kRange: each test is reversed and AND becomes OR. Its values come in
// another order, both bounds first and the pattern last.
const QString kOutside = QStringLiteral("(ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ < ? OR ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ >= ? OR ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ not like ?)");

ViewConditionInputs Inputs(AccessFilter filter)
{
    ViewConditionInputs inputs;
    inputs.filter = filter;
    // Three of the seven slots are filled, with gaps between them, so the builders have to skip
    // empty ones. "host?.lan" is there because it has no literal prefix.
    inputs.privateAddressList = {
        QString(), QStringLiteral("10.*"),     QString(), QStringLiteral("host?.lan"), QString(),
        QString(), QStringLiteral("192.168.*")};
    // The sense is Excluding, which is why the specified view below is expected to use kOutside.
    inputs.specified = {QStringLiteral("172.16.*"), MatchSense::Excluding, QStringLiteral("not 172.16.*")};
    return inputs;
}

} // namespace

class ViewConditionsTest : public QObject {
    Q_OBJECT
private slots:
    void kindConditions_data();
    void kindConditions();
    void privateWithoutPattern_data();
    void privateWithoutPattern();
    void periodJoin();
    void specifiedAnswer_data();
    void specifiedAnswer();
    void literalPrefix_data();
    void literalPrefix();
    void queryTexts();
    void kindTexts();

private:
    test::TestEnvironment env;
};

void ViewConditionsTest::kindConditions_data()
{
    QTest::addColumn<ViewKind>("kind");
    QTest::addColumn<AccessFilter>("filter");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariantList>("values");

    const QString privateAny =
        QStringLiteral("(") + kRange + QStringLiteral(" OR ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ like ? OR ") + kRange + QStringLiteral(")");
    // Seven values: three for 10.*, one for host?.lan and three for 192.168.*, in placeholder
    // order.
    const QVariantList privateValues{"10.*", "10.", "10/", "host?.lan", "192.168.*", "192.168.", "192.168/"};
    // A global address has to miss every private pattern, so the opposites are joined with AND.
    // Each OR group keeps its own brackets, and no outer pair is needed.
    const QString global = kOutside + QStringLiteral(" AND ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ not like ? AND ") + kOutside;
    const QVariantList globalValues{"10.", "10/", "10.*", "host?.lan", "192.168.", "192.168/", "192.168.*"};
    const QString specified = kOutside;
    const QString errors = QStringLiteral("(ｻｰﾋﾞｽ状態 >= '4' AND ｻｰﾋﾞｽ状態 < '6')");
    // The status test comes last and binds no values, so the value lists are the same with the
    // filter on or off.
    const QString andNormal = QStringLiteral(" and ") + kNormal;

    QTest::newRow("all") << ViewKind::AllAddresses << AccessFilter::All << QString() << QVariantList{};
    QTest::newRow("all normal") << ViewKind::AllAddresses << AccessFilter::NormalOnly << kNormal << QVariantList{};
    QTest::newRow("private") << ViewKind::PrivateAddresses << AccessFilter::All << privateAny << privateValues;
    QTest::newRow("private normal") << ViewKind::PrivateAddresses << AccessFilter::NormalOnly << privateAny + andNormal
                                    << privateValues;
    QTest::newRow("global") << ViewKind::GlobalAddresses << AccessFilter::All << global << globalValues;
    QTest::newRow("global normal") << ViewKind::GlobalAddresses << AccessFilter::NormalOnly << global + andNormal
                                   << globalValues;
    const QVariantList specifiedValues{"172.16.", "172.16/", "172.16.*"};
    QTest::newRow("specified") << ViewKind::SpecifiedAddress << AccessFilter::All << specified << specifiedValues;
    QTest::newRow("specified normal") << ViewKind::SpecifiedAddress << AccessFilter::NormalOnly << specified + andNormal
                                      << specifiedValues;
    QTest::newRow("errors") << ViewKind::AccessErrors << AccessFilter::All << errors << QVariantList{};
    // Adding the normal-only test to the error test would contradict it and leave no records, so
    // the filter is ignored here.
    QTest::newRow("errors ignore the switch")
        << ViewKind::AccessErrors << AccessFilter::NormalOnly << errors << QVariantList{};
}

void ViewConditionsTest::kindConditions()
{
    QFETCH(ViewKind, kind);
    QFETCH(AccessFilter, filter);
    QFETCH(QString, text);
    QFETCH(QVariantList, values);
    const KindCondition result = BuildKindCondition(kind, Inputs(filter));
    QVERIFY(!result.refusal);
    QCOMPARE(result.condition.text, text);
    QCOMPARE(result.condition.values, values);
}

void ViewConditionsTest::privateWithoutPattern_data()
{
    // Both filter settings are tried, because a status test alone must not make up for missing
    // private patterns.
    QTest::addColumn<AccessFilter>("filter");
    QTest::newRow("switch off") << AccessFilter::All;
    QTest::newRow("switch on") << AccessFilter::NormalOnly;
}

void ViewConditionsTest::privateWithoutPattern()
{
    QFETCH(AccessFilter, filter);
    // Default inputs hold no private patterns, so there is nothing that could define a private
    // address.
    ViewConditionInputs inputs;
    inputs.filter = filter;
    const KindCondition result = BuildKindCondition(ViewKind::PrivateAddresses, inputs);
    QVERIFY(result.refusal);
    QCOMPARE(result.refusal->title, QStringLiteral("確認"));
    QCOMPARE(result.refusal->text,
             QStringLiteral("ﾌﾟﾗｲﾍﾞｰﾄｱﾄﾞﾚｽが未指定です。\r\n設定ﾒﾆｭｰの表示ｵﾌﾟｼｮﾝで設定して下さい。"));
    QCOMPARE(result.refusal->style, 10);

    // The global view then holds every record (or every successful one).
    const KindCondition global = BuildKindCondition(ViewKind::GlobalAddresses, inputs);
    QVERIFY(!global.refusal);
    // With no pattern to exclude, the address part vanishes and no stray "and" may be left in
    // front of the status test.
    QCOMPARE(global.condition.text, filter == AccessFilter::All ? QString() : kNormal);
}

void ViewConditionsTest::periodJoin()
{
    ViewState state;
    // A fresh ViewState has no period, so a view of all addresses has no condition at all.
    QCOMPARE(BuildViewCondition(ViewKind::AllAddresses, Inputs(AccessFilter::All), state).condition, SqlCondition{});

    PeriodRun run;
    run.selection.StartPos = 0;
    run.selection.EndPos = 1;
    // Written by hand, so that this test depends on how conditions are joined and not on how dates
    // are worked out.
    run.condition = {QStringLiteral("接続日時 >= ? AND 接続日時 < ?"), {"2024-01-06 00:00:00", "2024-01-08 00:00:00"}};
    state.ApplyPeriod(run);

    // With no kind condition the period stands alone, without a leading "and" or added brackets.
    QCOMPARE(BuildViewCondition(ViewKind::AllAddresses, Inputs(AccessFilter::All), state).condition, run.condition);
    const SqlCondition specified =
        BuildViewCondition(ViewKind::SpecifiedAddress, Inputs(AccessFilter::NormalOnly), state).condition;
    // The parts come in a fixed order: address, status, period. The values follow it, three for
    // the address and then two dates.
    QCOMPARE(specified.text, kOutside + QStringLiteral(" and ") + kNormal +
                                 QStringLiteral(" and 接続日時 >= ? AND 接続日時 < ?"));
    QCOMPARE(specified.values,
             (QVariantList{"172.16.", "172.16/", "172.16.*", "2024-01-06 00:00:00", "2024-01-08 00:00:00"}));

    // A refused view gets no period either.
    QVERIFY(BuildViewCondition(ViewKind::PrivateAddresses, ViewConditionInputs{}, state).refusal);

    // Loading new data returns to the whole period.
    state.LogSpanDays = 9;
    state.ResetForNewData();
    QVERIFY(state.PeriodCondition().isEmpty());
    // Position -1 means that no period has been chosen.
    QCOMPARE(state.PeriodSelection().StartPos, -1);
    QCOMPARE(state.PeriodSelection().EndPos, -1);
    QCOMPARE(state.LogSpanDays, 0);
    QCOMPARE(BuildViewCondition(ViewKind::AccessErrors, Inputs(AccessFilter::All), state).condition,
             BuildKindCondition(ViewKind::AccessErrors, Inputs(AccessFilter::All)).condition);
}

void ViewConditionsTest::specifiedAnswer_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("excluding");
    QTest::addColumn<QString>("siteiIp");

    // The last column is the trimmed answer as typed, with any "not" kept, while the pattern
    // column holds what is searched for.
    QTest::newRow("plain") << "192.168.*" << true << "192.168.*" << false << "192.168.*";
    QTest::newRow("padded") << "  202.1?0.*  " << true << "202.1?0.*" << false << "202.1?0.*";
    QTest::newRow("lower not") << "not 172.16.*" << true << "172.16.*" << true << "not 172.16.*";
    QTest::newRow("upper NOT") << " NOT 10.* " << true << "10.*" << true << "NOT 10.*";
    QTest::newRow("mixed, no space") << "NoT10.*" << true << "10.*" << true << "NoT10.*";
    // The word is removed wherever it stands, and the pattern is trimmed again afterwards: "10.*
    // not" becomes "10.*".
    QTest::newRow("not at the end") << "10.* not" << true << "10.*" << true << "10.* not";
    // Every "not" is cut out, even inside the address: "10.not.*" turns into "10..*".
    QTest::newRow("two nots") << "not 10.not.*" << true << "10..*" << true << "not 10.not.*";
    // Accepted, although the pattern is then empty: the check for a blank answer comes before
    // "not" is removed.
    QTest::newRow("only not") << "NOT" << true << "" << true << "NOT";
    // A blank answer counts as cancelling and gives no value at all, so the later columns are not
    // compared.
    QTest::newRow("blank") << "   " << false << "" << false << "";
    QTest::newRow("empty") << "" << false << "" << false << "";
}

void ViewConditionsTest::specifiedAnswer()
{
    QFETCH(QString, answer);
    QFETCH(bool, accepted);
    QFETCH(QString, pattern);
    QFETCH(bool, excluding);
    QFETCH(QString, siteiIp);
    const std::optional<SpecifiedAddress> parsed = ParseSpecifiedAddressAnswer(answer);
    QCOMPARE(parsed.has_value(), accepted);
    if (!parsed)
        return;
    QCOMPARE(parsed->pattern, pattern);
    QCOMPARE(parsed->sense == MatchSense::Excluding, excluding);
    QCOMPARE(parsed->siteiIp, siteiIp);
}

void ViewConditionsTest::literalPrefix_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("prefix");
    // The prefix ends at the first character that is not plain address text. It supplies the
    // bounds of the range test, so 192.168.* searches from "192.168." on.
    QTest::newRow("address") << "192.168.*"
                             << "192.168.";
    QTest::newRow("whole literal") << "10.0.0.1"
                                   << "10.0.0.1";
    QTest::newRow("question") << "202.1?0.*"
                              << "202.1";
    // The number sign is a wildcard for one digit in this like dialect, so it ends the prefix as a
    // star does.
    QTest::newRow("digit wildcard") << "10.#.*"
                                    << "10.";
    QTest::newRow("bracket") << "10.[12].*"
                             << "10.";
    // A letter also ends the prefix, though it is no wildcard. "1a.*" keeps just "1", which gives
    // a wider range, and the like test does the rest.
    QTest::newRow("letter stops") << "1a.*"
                                  << "1";
    // A leading letter leaves an empty prefix, and then no range test can be built.
    QTest::newRow("leading letter") << "fe80::*"
                                    << "";
    QTest::newRow("leading star") << "*.168.*"
                                  << "";
    // Colons count as literal, so this address is kept whole.
    QTest::newRow("ipv6") << "::1"
                          << "::1";
    // Full-width digits are digits to Unicode but not accepted here: only ASCII ones may go into
    // the range bounds.
    QTest::newRow("full-width digit") << "１９２.*"
                                      << "";
    // Percent and underscore are wildcards in standard SQL, but the patterns here use star and
    // question mark, so both are kept.
    QTest::newRow("percent is literal") << "%_*"
                                        << "%_";
}

void ViewConditionsTest::literalPrefix()
{
    QFETCH(QString, pattern);
    QFETCH(QString, prefix);
    QCOMPARE(LiteralPrefix(pattern), prefix);
}

void ViewConditionsTest::queryTexts()
{
    ViewQueryRow row = ViewQueryRow::ForCondition({});
    // The stored sort order ends with a semicolon, which the finished query has to leave out.
    QCOMPARE(row.SortOrder, QStringLiteral("接続日時 DESC;"));
    QCOMPARE(ViewSelectQuery(row).text, QStringLiteral("SELECT * FROM WWW ORDER BY 接続日時 DESC"));
    // A count does not depend on the order of records, so it has no ORDER BY.
    QCOMPARE(ViewCountQuery(row).text, QStringLiteral("SELECT COUNT(*) FROM WWW"));

    row =
        ViewQueryRow::ForCondition(BuildKindCondition(ViewKind::SpecifiedAddress, Inputs(AccessFilter::All)).condition);
    const SqlCondition target{QStringLiteral("対象URL like ?"), {"*.htm"}};
    const BoundSql select = ViewSelectQuery(row, target);
    // When two conditions meet, each gets its own brackets, so an OR inside one cannot reach into
    // the other. That gives kOutside a second pair.
    QCOMPARE(select.text, QStringLiteral("SELECT * FROM WWW WHERE (") + kOutside +
                              QStringLiteral(") AND (対象URL like ?) ORDER BY 接続日時 DESC"));
    // The row's values come before the target's, matching the order of the placeholders.
    QCOMPARE(select.values, (QVariantList{"172.16.", "172.16/", "172.16.*", "*.htm"}));
    // The count was given no target, so the row's condition stands alone without extra brackets.
    QCOMPARE(ViewCountQuery(row).text, QStringLiteral("SELECT COUNT(*) FROM WWW WHERE ") + kOutside);
    // With an empty row condition the target stands alone after WHERE, with no empty brackets and
    // no AND.
    QCOMPARE(ViewSelectQuery(ViewQueryRow::ForCondition({}), target).text,
             QStringLiteral("SELECT * FROM WWW WHERE 対象URL like ? ORDER BY 接続日時 DESC"));
}

void ViewConditionsTest::kindTexts()
{
    QCOMPARE(ListWindowCaption(ViewKind::AllAddresses, AccessFilter::NormalOnly),
             QStringLiteral("全ｱﾄﾞﾚｽ表示(正常ｱｸｾｽ分)"));
    // The suffix for normal accesses is left off for the error view, which ignores that filter.
    QCOMPARE(ListWindowCaption(ViewKind::AccessErrors, AccessFilter::NormalOnly), QStringLiteral("ｱｸｾｽｴﾗｰ表示"));
    QCOMPARE(ViewFrameCaption(ViewKind::PrivateAddresses), QStringLiteral("表示内容：ﾌﾟﾗｲﾍﾞｰﾄｱﾄﾞﾚｽ"));
    for (ViewKind kind : kAllViewKinds) {
        // The record count is appended because a caption has to be recognised with more text after
        // it. The suffix for normal accesses must not get in the way either.
        const QString caption = ListWindowCaption(kind, AccessFilter::NormalOnly) + QStringLiteral("：抽出件数 12件");
        QCOMPARE(ViewKindFromCaption(caption), kind);
    }
    // A caption that belongs to no list window gives None, so the main window is not taken for a
    // view.
    QCOMPARE(ViewKindFromCaption(QStringLiteral("Quilvo(NCSA):")), ViewKind::None);
    QCOMPARE(ViewTargetDescription(ViewKind::GlobalAddresses, AccessFilter::NormalOnly),
             QStringLiteral("ｸﾞﾛｰﾊﾞﾙｱﾄﾞﾚｽ対象[正常ｱｸｾｽ分のみ]"));
    QCOMPARE(ViewTargetDescription(ViewKind::AccessErrors, AccessFilter::NormalOnly), QStringLiteral("ｱｸｾｽｴﾗｰ対象"));
    // Four line breaks make five lines of prompt; the first one is checked word for word below.
    QCOMPARE(SpecifiedAddressPrompt().count(QStringLiteral("\r\n")), 4);
    QVERIFY(SpecifiedAddressPrompt().startsWith(
        QStringLiteral("検索するｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽを指定してください。空白はｷｬﾝｾﾙとなります。\r\n")));
}

QTEST_GUILESS_MAIN(ViewConditionsTest)
#include "ViewConditionsTest.moc"
