// Every public real-world log, written with LF, CR+LF and CR line ends and
// imported under every line-ending mode, gives the same rows and reports the
// same malformed lines at the same line numbers.
#include "analyzer/import/ImportDriver.h"
#include "support/DatabaseQuery.h"
#include "support/TestEnvironment.h"
#include <QFile>
#include <QtTest>

using namespace quilvo;

namespace {

// The file's lines (split at LF; the twiki log's CR before it dropped).
QList<QByteArray> LogLines(const QString &name)
{
    QFile file(QStringLiteral(QUILVO_REAL_LOGS "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    // A file ending in LF gives one empty piece after the last split. It is dropped, or the count
    // compared with rows plus rejected lines would be one too high.
    QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    // The CR has to go, since the caller joins the lines with its own ends. A CR kept here would
    // turn the "cr" copy's ends into CR+CR.
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

// Skips malformed lines, noting where and why; any other failure aborts.
class SkippingHandler : public ImportHandler {
public:
    QStringList rejected;
    ErrorAction failed(const ImportFailure &failure) override
    {
        // Number and reason go into one text, so comparing two lists checks both, and their order
        // too.
        rejected.append(QStringLiteral("%1: %2").arg(failure.lineNumber).arg(failure.description));
        return failure.step == ImportStep::ParseLine ? ErrorAction::Ignore : ErrorAction::Abort;
    }
};

struct Imported {
    QStringList rows;
    QStringList rejected;
};

Imported Import(const QString &log, LineEnding mode, const QString &database)
{
    ImportOptions options;
    options.databasePath = database;
    options.utcOffsetText = QStringLiteral("+0900");
    options.lineEnding = mode;
    SkippingHandler handler;
    const ImportResult result = ImportDriver(options, handler).GetLogText({log});
    // QVERIFY cannot be used here because it returns without a value. The warning names the log,
    // and the caller's comparisons decide the result.
    if (result.outcome != ImportOutcome::Completed)
        qWarning("import of %s did not complete", qPrintable(log));
    // The columns are joined into one text per row, and rowid gives a fixed order, so two imports
    // compare as plain string lists.
    return {test::Query(database, "SELECT ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ || '|' || ﾕｰｻﾞ名 || '|' || 接続日時 || '|' || 送信ﾊﾞｲﾄ || "
                                  "'|' || ｻｰﾋﾞｽ状態 || '|' || 操作内容 || '|' || 対象URL || '|' || ﾊﾟﾗﾒｰﾀ "
                                  "FROM WWW ORDER BY rowid"),
            handler.rejected};
}

} // namespace

class RealLogLineEndsTest : public QObject {
    Q_OBJECT
private slots:
    void sameRowsWhateverTheLineEnds_data();
    void sameRowsWhateverTheLineEnds();
};

void RealLogLineEndsTest::sameRowsWhateverTheLineEnds_data()
{
    QTest::addColumn<QString>("file");
    for (const char *name : {"nasa_aug95_common.log", "nasa_aug95_raw.log", "elastic_common.log",
                             "elastic_combined.log", "twiki_common_crlf.log", "zanbil_common.log"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void RealLogLineEndsTest::sameRowsWhateverTheLineEnds()
{
    QFETCH(QString, file);
    test::TestEnvironment env;
    const QList<QByteArray> lines = LogLines(file);
    // The reference result, taken from the first of the nine imports (LF ends under the CrLf
    // mode). The other eight are compared with it.
    std::optional<Imported> first;
    for (const auto &[endName, end] : {std::pair{"lf", "\n"}, std::pair{"crlf", "\r\n"}, std::pair{"cr", "\r"}}) {
        const QString log = env.dir() + QLatin1String(endName) + QStringLiteral(".log");
        QFile out(log);
        // join() puts the end between lines only, so one more is added to end the last line as
        // well.
        if (!out.open(QIODevice::WriteOnly) || out.write(lines.join(QByteArray(end)) + end) < 0)
            qFatal("cannot write %s", qPrintable(log));
        // Closing flushes the buffered bytes, which the import then reads through its own handle.
        out.close();
        for (const LineEnding mode : {LineEnding::CrLf, LineEnding::Lf, LineEnding::Cr}) {
            const QString where = QStringLiteral("%1 ends, mode %2").arg(QLatin1String(endName)).arg(int(mode));
            // The database name carries both line end and mode, so no import finds rows left by
            // another.
            const Imported imported =
                Import(log, mode, env.dir() + QStringLiteral("%1-%2.mdb").arg(QLatin1String(endName)).arg(int(mode)));
            if (!first) {
                // Every line is a row or a reported malformed line.
                QCOMPARE(imported.rows.size() + imported.rejected.size(), lines.size());
                first = imported;
                continue;
            }
            // QVERIFY2 reports the combination that failed, which a plain list comparison would
            // not show.
            QVERIFY2(imported.rows == first->rows, qPrintable(where));
            QVERIFY2(imported.rejected == first->rejected, qPrintable(where));
        }
    }
}

QTEST_GUILESS_MAIN(RealLogLineEndsTest)
#include "RealLogLineEndsTest.moc"
