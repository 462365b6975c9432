/*
 * Checks message codes, error reports, step retries, path and list splitting, rounding, text
 * replacement, field flags and period captions against tables of expected results. Qt Test first
 * runs the slot whose name ends in _data, then runs the matching slot once per row, and QFETCH
 * reads that row by column name. Where the code under test asks the user something, a
 * ScriptedPrompt takes the user's place: answers are queued before the call, and the messages it
 * recorded are checked afterwards. Column names and types in a _data slot must therefore match the
 * QFETCH lines of its partner.
 */
#include "common/BusyPointer.h"
#include "common/ErrorReport.h"
#include "common/General.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QTest>

using namespace quilvo;
using quilvo::test::ScriptedPrompt;

// QTest columns keep their values as meta-types, so the enums used in the tables are declared
// here. The macro has to stand outside any namespace and before the first addColumn or QFETCH that
// uses the type.
Q_DECLARE_METATYPE(quilvo::MsgIcon)
Q_DECLARE_METATYPE(quilvo::MsgButtons)
Q_DECLARE_METATYPE(quilvo::ErrorAction)
Q_DECLARE_METATYPE(quilvo::StepOutcome)
Q_DECLARE_METATYPE(quilvo::PathStyle)

class TestGeneral : public QObject {
    Q_OBJECT
private slots:
    void showMsg_data();
    void showMsg();
    void reportError_data();
    void reportError();
    void runStep_data();
    void runStep();
    void pathPart_data();
    void pathPart();
    void pathPartNative();
    void splitList_data();
    void splitList();
    void splitListCapsAt100Items();
    void splitListOfEmptyTextUsesCommandLine();
    void roundDigits_data();
    void roundDigits();
    void replaceAll_data();
    void replaceAll();
    void setDisplayedFields_data();
    void setDisplayedFields();
    void periodCaption_data();
    void periodCaption();

private:
    // Being a member, it lives as long as the test object, so it spans every slot and row of the
    // run.
    quilvo::test::TestEnvironment m_env;
};

void TestGeneral::showMsg_data()
{
    // The tens digit picks the icon and the units digit the buttons. For 23, tens 2 gives the
    // question icon and units 3 gives Yes/No/Cancel. For 45, tens 4 gives information and units 5
    // gives Retry/Cancel.
    QTest::addColumn<int>("code");
    QTest::addColumn<MsgIcon>("icon");
    QTest::addColumn<MsgButtons>("buttons");
    QTest::newRow("0 plain OK") << 0 << MsgIcon::None << MsgButtons::Ok;
    QTest::newRow("10 stop OK") << 10 << MsgIcon::Stop << MsgButtons::Ok;
    QTest::newRow("21 question OK/Cancel") << 21 << MsgIcon::Question << MsgButtons::OkCancel;
    QTest::newRow("23 question Yes/No/Cancel") << 23 << MsgIcon::Question << MsgButtons::YesNoCancel;
    QTest::newRow("24 question Yes/No") << 24 << MsgIcon::Question << MsgButtons::YesNo;
    QTest::newRow("30 exclamation OK") << 30 << MsgIcon::Exclamation << MsgButtons::Ok;
    QTest::newRow("32 exclamation Abort/Retry/Ignore") << 32 << MsgIcon::Exclamation << MsgButtons::AbortRetryIgnore;
    QTest::newRow("40 information OK") << 40 << MsgIcon::Information << MsgButtons::Ok;
    QTest::newRow("45 information Retry/Cancel") << 45 << MsgIcon::Information << MsgButtons::RetryCancel;
    QTest::newRow("5 no icon Retry/Cancel") << 5 << MsgIcon::None << MsgButtons::RetryCancel;
    // Tens digit 5 has no icon, yet its units digit still counts: 51 keeps OK/Cancel and 55 keeps
    // Retry/Cancel.
    QTest::newRow("51 tens 5 has no icon") << 51 << MsgIcon::None << MsgButtons::OkCancel;
    QTest::newRow("55 last coded") << 55 << MsgIcon::None << MsgButtons::RetryCancel;
    // Units 6 to 9 name no button set and fall back to OK, while the tens digit is still honoured:
    // 16 keeps the stop icon.
    QTest::newRow("16 units 6 OK alone") << 16 << MsgIcon::Stop << MsgButtons::Ok;
    QTest::newRow("56 OK alone") << 56 << MsgIcon::None << MsgButtons::Ok;
    QTest::newRow("59 OK alone") << 59 << MsgIcon::None << MsgButtons::Ok;
    QTest::newRow("62 plain OK") << 62 << MsgIcon::None << MsgButtons::Ok;
    // Past the coded range the digits are no longer read. Units 4 would mean Yes/No, but 64 must
    // give a plain OK box.
    QTest::newRow("64 plain OK") << 64 << MsgIcon::None << MsgButtons::Ok;
    QTest::newRow("-1 plain OK") << -1 << MsgIcon::None << MsgButtons::Ok;
    // Negative codes are not read by their absolute value: -24 must not turn into the Yes/No
    // question of 24.
    QTest::newRow("-24 plain OK") << -24 << MsgIcon::None << MsgButtons::Ok;
}

void TestGeneral::showMsg()
{
    QFETCH(int, code);
    QFETCH(MsgIcon, icon);
    QFETCH(MsgButtons, buttons);
    ScriptedPrompt prompt;
    // No is queued for every row, even where the box has only an OK button, so the test also shows
    // that the answer comes back unchanged.
    prompt.messageAnswers.enqueue(No);
    QCOMPARE(ShowMsg(QStringLiteral("題"), QStringLiteral("本文"), code), int(No));
    QCOMPARE(prompt.messages.size(), 1);
    const auto &asked = prompt.messages.first();
    QCOMPARE(asked.title, QStringLiteral("題"));
    QCOMPARE(asked.text, QStringLiteral("本文"));
    QCOMPARE(asked.icon, icon);
    QCOMPARE(asked.buttons, buttons);
}

void TestGeneral::reportError_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<ErrorAction>("action");
    QTest::newRow("retry") << int(Retry) << ErrorAction::Retry;
    QTest::newRow("ignore") << int(Ignore) << ErrorAction::Ignore;
    QTest::newRow("abort") << int(Abort) << ErrorAction::Abort;
}

void TestGeneral::reportError()
{
    QFETCH(int, answer);
    QFETCH(ErrorAction, action);
    ScriptedPrompt prompt;
    // Turns the busy pointer on before the report, so that the depth of 1 checked at the end shows
    // a report neither clears nor adds to it.
    prompt.setBusy(true);
    prompt.messageAnswers.enqueue(answer);
    QCOMPARE(ReportError(QStringLiteral("ディスクがいっぱいです")), action);
    QCOMPARE(prompt.messages.size(), 1);
    QCOMPARE(prompt.messages.first().title, QStringLiteral("実行時ｴﾗｰが発生しました"));
    QCOMPARE(prompt.messages.first().text, QStringLiteral("ディスクがいっぱいです"));
    QCOMPARE(prompt.messages.first().icon, MsgIcon::Exclamation);
    QCOMPARE(prompt.messages.first().buttons, MsgButtons::AbortRetryIgnore);
    // The busy pointer belongs to whoever turned it on; the report leaves it alone.
    QCOMPARE(prompt.busyDepth, 1);
}

void TestGeneral::runStep_data()
{
    // The first "failures" runs of the step throw and later ones succeed. Each failure uses up one
    // entry of "answers", and "runs" is how often the step must have been called in the end.
    QTest::addColumn<int>("failures");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<StepOutcome>("outcome");
    QTest::addColumn<int>("runs");
    QTest::newRow("succeeds at once") << 0 << QList<int>{} << StepOutcome::Done << 1;
    // Runs 1 and 2 throw and are each answered with Retry, then run 3 succeeds: three runs, two
    // messages.
    QTest::newRow("retry until it succeeds") << 2 << QList<int>{Retry, Retry} << StepOutcome::Done << 3;
    // Five failures are more than the answers allow for, so only Ignore or Abort can end these
    // rows, not a success.
    QTest::newRow("ignore skips") << 5 << QList<int>{Ignore} << StepOutcome::Skipped << 1;
    QTest::newRow("retry then abort") << 5 << QList<int>{Retry, Abort} << StepOutcome::Aborted << 2;
}

void TestGeneral::runStep()
{
    QFETCH(int, failures);
    QFETCH(QList<int>, answers);
    QFETCH(StepOutcome, outcome);
    QFETCH(int, runs);
    ScriptedPrompt prompt;
    for (int answer : answers)
        prompt.messageAnswers.enqueue(answer);
    int count = 0;
    QList<int> busyDepths;
    StepOutcome result;
    {
        // The inner scope ends the busy pointer before the checks below, which expect the depth to
        // be back at 0.
        const BusyPointer busy;
        result = RunStep([&] {
            busyDepths.append(prompt.busyDepth);
            // Counts the run before deciding, so with failures = 2 the counts 1 and 2 throw and 3
            // passes. The count also goes into the error text, which tells the messages apart.
            if (++count <= failures)
                throw StepError(QStringLiteral("失敗 %1").arg(count));
        });
    }
    QCOMPARE(result, outcome);
    QCOMPARE(count, runs);
    // A retried step still runs under the busy pointer, which goes with its scope.
    QCOMPARE(busyDepths, QList<int>(runs, 1));
    QCOMPARE(prompt.busyDepth, 0);
    QCOMPARE(prompt.messages.size(), answers.size());
    // One message is shown per failure, so the last one carries the number of the last failed run.
    // With Retry, Abort that is run 2.
    if (!answers.isEmpty())
        QCOMPARE(prompt.messages.last().text,
                 QStringLiteral("予期しないエラーが発生しました。\n(失敗 %1)").arg(answers.size()));
}

void TestGeneral::pathPart_data()
{
    // Each character of this string is a separator by itself, not the pair as a whole. That is why
    // "C:log.txt" splits after the colon although it holds no backslash.
    const QString windows = QStringLiteral(":\\");
    const QString posix = QStringLiteral("/");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("separators");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("name");
    QTest::newRow("drive without backslash") << "C:log.txt" << windows << "C:"
                                             << "log.txt";
    QTest::newRow("full windows path") << "C:\\logs\\ex0312.log" << windows << "C:\\logs\\"
                                       << "ex0312.log";
    // The directory part keeps its closing separator, so directory and name put together give the
    // path again. A path ending in a separator has an empty name, and one without a separator an
    // empty directory.
    QTest::newRow("windows directory only") << "C:\\logs\\" << windows << "C:\\logs\\"
                                            << "";
    QTest::newRow("no separator") << "a.log" << windows << ""
                                  << "a.log";
    QTest::newRow("empty") << "" << windows << ""
                           << "";
    QTest::newRow("posix path") << "/var/log/a.log" << posix << "/var/log/"
                                << "a.log";
    QTest::newRow("posix root file") << "/a.log" << posix << "/"
                                     << "a.log";
    QTest::newRow("posix colon is a name character") << "/srv/C:log.txt" << posix << "/srv/"
                                                     << "C:log.txt";
}

void TestGeneral::pathPart()
{
    QFETCH(QString, path);
    QFETCH(QString, separators);
    QFETCH(QString, directory);
    QFETCH(QString, name);
    QCOMPARE(PathPart(path, PathMode::Directory, separators), directory);
    QCOMPARE(PathPart(path, PathMode::FileName, separators), name);
}

void TestGeneral::pathPartNative()
{
    // Without a third argument the default separators apply, and these must include the slash.
    QCOMPARE(PathPart(QStringLiteral("logs/2003/a.log"), PathMode::Directory), QStringLiteral("logs/2003/"));
    QCOMPARE(PathPart(QStringLiteral("logs/2003/a.log"), PathMode::FileName), QStringLiteral("a.log"));
}

void TestGeneral::splitList_data()
{
    // Added as a QChar because a NUL inside a plain string literal would end the text when it is
    // converted.
    const QChar nul(0);
    QTest::addColumn<QString>("text");
    // Codes seen in the rows: 44 splits at commas, -1 at NUL, 1 at tabs, 2 at spaces, 0 at spaces
    // and tabs, and -2 at spaces, tabs and NUL. With 0, paths that were cut at a space are also
    // put together again.
    QTest::addColumn<int>("code");
    QTest::addColumn<PathStyle>("style");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("comma list with empty entries")
        << "gif,,jpg," << 44 << PathStyle::Windows << QStringList{"gif", "jpg"};
    QTest::newRow("leading space kept with comma code") << " gif" << 44 << PathStyle::Windows << QStringList{" gif"};
    // Splitting gives "C:\Program", "Files\logs\a.log" and "b.log". The second piece has a
    // backslash but no drive, so it continues the path before it; the third has no backslash and
    // starts a new item.
    QTest::newRow("path with space then plain name")
        << "C:\\Program Files\\logs\\a.log b.log" << 0 << PathStyle::Windows
        << QStringList{"C:\\Program Files\\logs\\a.log", "b.log"};
    QTest::newRow("path with two spaces") << "C:\\My Documents\\Log Files\\a.log" << 0 << PathStyle::Windows
                                          << QStringList{"C:\\My Documents\\Log Files\\a.log"};
    // The tab and two spaces between the pieces are lost in the split, so the repaired path has a
    // single space there.
    QTest::newRow("repair joins with one space")
        << "C:\\My\t  Documents\\a.log" << 0 << PathStyle::Windows << QStringList{"C:\\My Documents\\a.log"};
    // A piece with its own drive, here "D:\c", ends the path before it, and "d\y.log" is then
    // joined to the new one.
    QTest::newRow("second drive path starts a new item") << "C:\\a b\\x.log D:\\c d\\y.log" << 0 << PathStyle::Windows
                                                         << QStringList{"C:\\a b\\x.log", "D:\\c d\\y.log"};
    QTest::newRow("quotes are ordinary characters")
        << "\"C:\\a b.log\"" << 0 << PathStyle::Windows << QStringList{"\"C:\\a", "b.log\""};
    QTest::newRow("file dialog multi-selection") << QStringLiteral("C:\\logs") + nul + "a.log" + nul + "b.log" << -1
                                                 << PathStyle::Windows << QStringList{"C:\\logs", "a.log", "b.log"};
    QTest::newRow("NUL code keeps spaces") << QStringLiteral("C:\\my logs") + nul + "a b.log" << -1
                                           << PathStyle::Windows << QStringList{"C:\\my logs", "a b.log"};
    QTest::newRow("code -2 splits space tab and NUL")
        << QStringLiteral("a.log\tb.log") + nul + "c.mdb d.log" << -2 << PathStyle::Posix
        << QStringList{"a.log", "b.log", "c.mdb", "d.log"};
    QTest::newRow("code 1 splits tabs only") << "a b\tc" << 1 << PathStyle::Posix << QStringList{"a b", "c"};
    QTest::newRow("code 2 splits spaces only") << "a\tb c" << 2 << PathStyle::Posix << QStringList{"a\tb", "c"};
    QTest::newRow("only separators") << " \t " << 0 << PathStyle::Posix << QStringList{};
    QTest::newRow("posix path with spaces") << "/home/me/My Logs/old files/a.log b.log" << 0 << PathStyle::Posix
                                            << QStringList{"/home/me/My Logs/old files/a.log", "b.log"};
    // Joining needs an absolute path to continue. "a.log" is not one, so "logs/b.log" remains an
    // item although it contains a slash.
    QTest::newRow("posix relative path stays apart")
        << "a.log logs/b.log" << 0 << PathStyle::Posix << QStringList{"a.log", "logs/b.log"};
    QTest::newRow("posix second absolute path")
        << "/a b/x.log /c/y.log" << 0 << PathStyle::Posix << QStringList{"/a b/x.log", "/c/y.log"};
}

void TestGeneral::splitList()
{
    QFETCH(QString, text);
    QFETCH(int, code);
    QFETCH(PathStyle, style);
    QFETCH(QStringList, items);
    // Starts with an old entry to show that the list is replaced, not appended to.
    QStringList list{"stale"};
    QCOMPARE(SplitList(list, text, code, style), items.size());
    // Items are numbered from 1: entry 0 is an empty string, and the returned count leaves it out.
    QCOMPARE(list, QStringList{QString()} + items);
}

void TestGeneral::splitListCapsAt100Items()
{
    QStringList words;
    for (int i = 1; i <= 150; ++i)
        words.append(QStringLiteral("w%1").arg(i));
    QStringList list;
    QCOMPARE(SplitList(list, words.join(QLatin1Char(',')), 44), 100);
    // 100 items plus the empty entry 0. Words 101 to 150 are dropped, and "w100" is still the last
    // one kept.
    QCOMPARE(list.size(), 101);
    QCOMPARE(list.at(1), QStringLiteral("w1"));
    QCOMPARE(list.at(100), QStringLiteral("w100"));
}

void TestGeneral::splitListOfEmptyTextUsesCommandLine()
{
    // ctest starts this test without arguments.
    if (QCoreApplication::arguments().size() > 1)
        QSKIP("started with arguments");
    // Empty text makes the command line the input. With no arguments that yields no items, and the
    // list still gets its empty entry 0.
    QStringList list{"stale"};
    QCOMPARE(SplitList(list, QString(), -2), 0);
    QCOMPARE(list, QStringList{QString()});
}

void TestGeneral::roundDigits_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<float>("rounded");
    // 1.25 is exact in binary, so this is a true half: 12.5 tenths go up to 13.
    QTest::newRow("half rounds up") << 1.25f << 1 << 1.3f;
    QTest::newRow("small value to zero") << 0.04f << 1 << 0.0f;
    QTest::newRow("0.05 up") << 0.05f << 1 << 0.1f;
    QTest::newRow("whole") << 1.5f << 0 << 2.0f;
    // Halves go toward plus infinity, not away from zero: -12.5 tenths become -12, where rounding
    // away from zero would give -1.3.
    QTest::newRow("negative half toward plus") << -1.25f << 1 << -1.2f;
    QTest::newRow("megabytes") << float(1572864.0 / 1048576.0) << 1 << 1.5f;
}

void TestGeneral::roundDigits()
{
    QFETCH(float, value);
    QFETCH(int, decimals);
    QFETCH(float, rounded);
    QCOMPARE(RoundDigits(value, decimals), rounded);
}

void TestGeneral::replaceAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("result");
    QTest::newRow("every occurrence") << "a.b.c"
                                      << "."
                                      << "\\."
                                      << "a\\.b\\.c";
    // Each of the three letters is doubled once. Searching the inserted text again would find new
    // matches without end.
    QTest::newRow("replacement not rescanned") << "aaa"
                                               << "a"
                                               << "aa"
                                               << "aaaaaa";
    // After the first hit the text is "bab" and the search must go on at index 1, behind the
    // inserted "b". Moving on by the length of the search text would start at 2 and miss the
    // second "ab".
    QTest::newRow("scan continues after replacement") << "abab"
                                                      << "ab"
                                                      << "b"
                                                      << "bb";
    QTest::newRow("case-sensitive") << "Log log"
                                    << "log"
                                    << "x"
                                    << "Log x";
    QTest::newRow("no occurrence") << "abc"
                                   << "z"
                                   << "y"
                                   << "abc";
    // An empty search text matches everywhere, so it has to be handled as nothing to replace.
    QTest::newRow("empty search leaves text") << "abc"
                                              << ""
                                              << "y"
                                              << "abc";
}

void TestGeneral::replaceAll()
{
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(QString, result);
    QCOMPARE(ReplaceAll(text, search, replacement), result);
}

void TestGeneral::setDisplayedFields_data()
{
    QTest::addColumn<QString>("ryakuField");
    QTest::addColumn<QList<bool>>("flags");
    // There are eight flags in a fixed order, one per known field name, and the four names here
    // set flags 0, 2, 4 and 6.
    QTest::newRow("default") << QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ,接続日時,ｻｰﾋﾞｽ状態,対象URL")
                             << QList<bool>{true, false, true, false, true, false, true, false};
    QTest::newRow("empty") << QString() << QList<bool>(8, false);
    QTest::newRow("letter case ignored") << QStringLiteral("ｸﾗｲｱﾝﾄipｱﾄﾞﾚｽ,対象url")
                                         << QList<bool>{true, false, false, false, false, false, true, false};
    // The names are found wherever they stand in the text, so space, semicolon and slash serve as
    // well as commas. These four names set the other half of the flags.
    QTest::newRow("order and separators do not matter")
        << QStringLiteral("ﾊﾟﾗﾒｰﾀ ﾕｰｻﾞ名;送信ﾊﾞｲﾄ/操作内容")
        << QList<bool>{false, true, false, true, false, true, false, true};
}

void TestGeneral::setDisplayedFields()
{
    QFETCH(QString, ryakuField);
    QFETCH(QList<bool>, flags);
    const DisplayedFieldFlags result = SetDisplayedFields(ryakuField);
    QCOMPARE(QList<bool>(result.begin(), result.end()), flags);
}

void TestGeneral::periodCaption_data()
{
    QTest::addColumn<QDateTime>("first");
    QTest::addColumn<QDateTime>("last");
    QTest::addColumn<QString>("caption");
    const QDate dec1(2003, 12, 1);
    QTest::newRow("one day") << QDateTime(dec1, QTime(0, 0, 1)) << QDateTime(dec1, QTime(23, 59, 59))
                             << QStringLiteral("【2003.12.01】");
    QTest::newRow("a month") << QDateTime(dec1, QTime(9, 0)) << QDateTime(QDate(2003, 12, 31), QTime(8, 0))
                             << QStringLiteral("【2003.12.01～2003.12.31】");
    // Only two minutes lie between the times, but the calendar dates differ, so both are shown.
    // The choice depends on the dates, not on the length of the period.
    QTest::newRow("across midnight") << QDateTime(dec1, QTime(23, 59)) << QDateTime(QDate(2003, 12, 2), QTime(0, 1))
                                     << QStringLiteral("【2003.12.01～2003.12.02】");
}

void TestGeneral::periodCaption()
{
    QFETCH(QDateTime, first);
    QFETCH(QDateTime, last);
    QFETCH(QString, caption);
    QCOMPARE(PeriodCaption(first, last), caption);
}

QTEST_GUILESS_MAIN(TestGeneral)
#include "tst_general.moc"
