// ChkLogFile: the first non-blank line decides; questions and errors go
// through the prompt seam.
#include "analyzer/import/LogFileCheck.h"
#include "analyzer/import/ImportHandler.h"
#include "common/ErrorReport.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include <QFile>
#include <QtTest>

using namespace quilvo;

namespace {

// No line end is included; the rows add CR LF, CR, LF or none as they need.
const QByteArray ncsaLine = "10.0.0.1 - - [10/Oct/2000:13:55:36 +0900] \"GET /a.htm HTTP/1.0\" 200 10";
// The IIS standard format: fourteen fields separated by commas.
const QByteArray iisLine = "10.0.0.1, -, 10/10/00, 13:55:36, W3SVC1, WWW, 10.0.0.2, 0, 100, 200, 200, 0, GET, /a.htm,";

// Writes in binary mode, so the line ends of a row stay as written. The returned path is also the
// one that the question text must show. Empty input is valid: write() then returns 0, which equals
// the size, and an empty file results.
QString WriteFile(const test::TestEnvironment &env, const QByteArray &bytes)
{
    const QString path = env.dir() + QStringLiteral("check.log");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture");
    return path;
}

} // namespace

class LogFileCheckTest : public QObject {
    Q_OBJECT
private slots:
    void inspect_data();
    void inspect();
    void emptyFileFails();
    void question_data();
    void question();
    void failedCheck_data();
    void failedCheck();
};

void LogFileCheckTest::inspect_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<LogFileKind>("kind");
    QTest::newRow("NCSA line") << ncsaLine + "\r\n" << LogFileKind::Ncsa;
    // A line of spaces alone counts as blank, so the check goes on to the third line.
    QTest::newRow("blank lines before it") << "\r\n   \r\n" + ncsaLine << LogFileKind::Ncsa;
    // The prefix is three blank lines with three different ends: LF, a space with CR, then CR LF.
    QTest::newRow("LF and CR blank lines before it") << "\n \r\r\n" + ncsaLine + "\n" << LogFileKind::Ncsa;
    // A bare LF must end the first line. Otherwise "hello" and the NCSA text would be one line,
    // and the quotes and brackets of the second could decide the kind.
    QTest::newRow("LF ends the first line") << "hello\n" + ncsaLine + "\n" << LogFileKind::Other;
    QTest::newRow("CR ends the first line") << "hello\r" + ncsaLine + "\r" << LogFileKind::Other;
    // The commas are what is counted: iisLine ends in one, which makes 14. The NCSA line after it
    // must not change the answer.
    QTest::newRow("IIS standard, 14 commas") << iisLine + "\r\n" + ncsaLine << LogFileKind::IisStandard;
    // One comma below the IIS count, with nothing else on the line.
    QTest::newRow("13 commas") << QByteArray(13, ',') << LogFileKind::Other;
    QTest::newRow("no double quote") << "10.0.0.1 - - [10/Oct/2000:13:55:36 +0900] 200\r\n" + ncsaLine
                                     << LogFileKind::Other;
    // A file with blank lines only is not an error: it yields a kind, while a file of zero bytes
    // throws.
    QTest::newRow("blank lines only") << QByteArray("  \r\n\r\n") << LogFileKind::Other;
    // The literal is split because E is a hex digit and would be read as part of the \x7f escape.
    // The length 10 keeps the three NUL bytes at the end.
    QTest::newRow("binary bytes") << QByteArray("\x7f"
                                                "ELF\x02\x01\x01\0\0\0",
                                                10)
                                  << LogFileKind::Other;
}

void LogFileCheckTest::inspect()
{
    QFETCH(QByteArray, bytes);
    QFETCH(LogFileKind, kind);
    test::TestEnvironment env;
    QCOMPARE(InspectLogFile(WriteFile(env, bytes)), kind);
}

// Called directly, InspectLogFile lets the StepError out; ChkLogFile turns the same failure into a
// message, as failedCheck shows. The try block is needed to compare the error number, not just the
// type.
void LogFileCheckTest::emptyFileFails()
{
    test::TestEnvironment env;
    try {
        InspectLogFile(WriteFile(env, {}));
        QFAIL("an empty file passed the check");
    } catch (const StepError &error) {
        QCOMPARE(error.number(), kInputPastEndOfFile);
    }
}

// The answer picks the result, Yes for Cancel and No for Skip, while the kind of file picks the
// title and the sentence.
void LogFileCheckTest::question_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<FileCheckResult>("result");
    const QString notIis = QStringLiteral("上記ﾌｧｲﾙはIISのﾛｸﾞﾌｧｲﾙではありません。");
    const QString standard =
        QStringLiteral("上記ﾌｧｲﾙはIISのｽﾀﾝﾀﾞｰﾄﾞ形式ﾛｸﾞﾌｧｲﾙです。ｽﾀﾝﾀﾞｰﾄﾞ型式用のQuilvo.exeをご使用下さい。");
    QTest::newRow("other, Yes cancels") << QByteArray("hello") << int(Yes) << QStringLiteral("読込ｴﾗｰ") << notIis
                                        << FileCheckResult::Cancel;
    QTest::newRow("other, No skips") << QByteArray("hello") << int(No) << QStringLiteral("読込ｴﾗｰ") << notIis
                                     << FileCheckResult::Skip;
    QTest::newRow("IIS standard, No skips")
        << iisLine << int(No) << QStringLiteral("読込不可") << standard << FileCheckResult::Skip;
}

void LogFileCheckTest::question()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, answer);
    QFETCH(QString, title);
    QFETCH(QString, sentence);
    QFETCH(FileCheckResult, result);
    test::TestEnvironment env;
    test::ScriptedPrompt prompt;
    // The answer must be queued before ChkLogFile runs, since the question is asked inside that
    // call.
    prompt.messageAnswers.enqueue(answer);
    ImportHandler handler;
    const QString path = WriteFile(env, bytes);
    QCOMPARE(ChkLogFile(path, handler), result);
    // One message only: a file of the wrong kind is a question, not also an error report.
    QCOMPARE(prompt.messages.size(), 1);
    const test::AskedMessage &asked = prompt.messages.first();
    QCOMPARE(asked.title, title);
    // The text is compared whole: path, CR LF, sentence, CR LF, then the fixed instruction.
    // Half-width katakana and line ends are part of the match.
    QCOMPARE(asked.text,
             path + QStringLiteral("\r\n") + sentence +
                 QStringLiteral("\r\n処理を中断する場合は「はい」、継続する場合は「いいえ」を選択してください。"));
    QCOMPARE(asked.icon, MsgIcon::Question);
    QCOMPARE(asked.buttons, MsgButtons::YesNo);
}

// A check that fails (here: an empty file) goes to the error report: Retry
// checks again, Ignore reads the file as if it had passed, Abort ends.
void LogFileCheckTest::failedCheck_data()
{
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<FileCheckResult>("result");
    QTest::newRow("ignore reads") << QList<int>{Ignore} << FileCheckResult::Read;
    // The file is still empty at the second check, so Retry leads to a second message, which takes
    // the second answer.
    QTest::newRow("retry, then ignore") << QList<int>{Retry, Ignore} << FileCheckResult::Read;
    QTest::newRow("abort") << QList<int>{Abort} << FileCheckResult::Abort;
}

void LogFileCheckTest::failedCheck()
{
    QFETCH(QList<int>, answers);
    QFETCH(FileCheckResult, result);
    test::TestEnvironment env;
    test::ScriptedPrompt prompt;
    for (int answer : answers)
        prompt.messageAnswers.enqueue(answer);
    ImportHandler handler;
    QCOMPARE(ChkLogFile(WriteFile(env, {}), handler), result);
    // Each failed check asks once, so the messages shown equal the answers queued: 2 for retry,
    // then ignore.
    QCOMPARE(prompt.messages.size(), answers.size());
    // These buttons tell the error report from the Yes/No question.
    QCOMPARE(prompt.messages.last().buttons, MsgButtons::AbortRetryIgnore);
}

QTEST_GUILESS_MAIN(LogFileCheckTest)
#include "LogFileCheckTest.moc"
