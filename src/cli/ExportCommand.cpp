// quilvo-cli export: the CSV file the list window writes for a view, for
// scripts: the same rows, columns, texts and bytes (code page 932, CR LF).
#include "analyzer/browse/ListWindowText.h"
#include "analyzer/browse/TargetFilter.h"
#include "analyzer/output/CsvRows.h"
#include "analyzer/output/CsvTextFile.h"
#include "analyzer/store/LogStore.h"
#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "cli/StoreArgument.h"
#include "cli/ViewOptions.h"
#include "common/ErrorReport.h"
#include <cstdio>
#include <optional>
#include <string>

namespace quilvo::cli {

namespace {

// Turns one view of a log store into a CSV file in a single pass over its rows. The arguments are
// parsed into a plain struct, the store is opened from them, and the export then builds a filter
// and a column list and streams row after row through a writer into a file that takes effect only
// on commit. Interrupts are polled through the writer's callback, so a stopped run returns before
// that commit. A StepError thrown on the way is caught in one place, at the entry point, and
// becomes exit status 1.
const std::string usage =
    std::string("usage: quilvo-cli export [OPTIONS] DB.mdb OUT.csv\n"
                "Writes the records of a view of the log database DB.mdb (or of a store) to\n"
                "OUT.csv as the analyzer's list window writes its CSV file (出力): newest first,\n"
                "the columns of the window with 選択情報のみ ticked (the display options'\n"
                "fields), the texts as shown, code page 932, CR LF, fields quoted only where\n"
                "they hold a comma, a double quote or a line break, an apostrophe before a text\n"
                "a spreadsheet would run as a formula (=, +, @, - before more than a number).\n"
                "OUT.csv is replaced only once it is complete.\n") +
    kViewOptionsUsage +
    "  --heading                  the column names first (見出し行付加)\n"
    "  --all-columns              every column (選択情報のみ unticked)\n" +
    kViewDefaultsUsage + kStoreUsage + "Exit status: 0 success, 1 failure or a refused view, 2 bad usage.\n";

struct ExportArguments {
    ViewOptions view;
    CsvHeadings headings = CsvHeadings::Without;
    ColumnSelection columns = ColumnSelection::SelectedOnly;
    QString database;
    QString passwordFile;
    QString output;
};

int Fail(const QString &message)
{
    std::fprintf(stderr, "quilvo-cli export: %s\n", message.toUtf8().constData());
    return 1;
}

int UsageError(const QString &message)
{
    std::fprintf(stderr, "quilvo-cli export: %s\n%s", message.toUtf8().constData(), usage.c_str());
    return 2;
}

// The arguments, or nullopt with the exit status in status (0 after --help).
std::optional<ExportArguments> ParseArguments(const QStringList &args, int &status)
{
    ExportArguments arguments;
    QStringList positional;
    // --heading and --all-columns.
    const OwnOption own = [&arguments](const QString &name, const std::optional<QString> &value) {
        // nullopt says the option is not one of this command's own, an empty string that it was
        // taken. With a value only --password-file is known, so --heading paired with a value
        // gives nullopt.
        if (value) {
            if (name != QLatin1String("--password-file"))
                return std::optional<QString>();
            arguments.passwordFile = *value;
            return std::optional<QString>(QString());
        }
        if (name == QLatin1String("--heading"))
            arguments.headings = CsvHeadings::With;
        else if (name == QLatin1String("--all-columns"))
            arguments.columns = ColumnSelection::All;
        else
            return std::optional<QString>();
        return std::optional<QString>(QString());
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        // Answered where the loop meets it: a bad argument before --help still ends with status 2,
        // one after it is not looked at.
        if (args[i] == QLatin1String("--help") || args[i] == QLatin1String("-h")) {
            std::fputs(usage.c_str(), stdout);
            status = 0;
            return std::nullopt;
        }
        const QString error =
            TakeArgument(args, i, arguments.view, {QStringLiteral("--password-file")}, own, positional);
        if (!error.isEmpty()) {
            status = UsageError(error);
            return std::nullopt;
        }
    }
    // A complaint about the view options goes before one about the number of file names, so only
    // one message is printed.
    QString error = CheckViewOptions(arguments.view);
    if (error.isEmpty() && positional.size() != 2)
        error = QStringLiteral("expected a database file and an output file");
    if (!error.isEmpty()) {
        status = UsageError(error);
        return std::nullopt;
    }
    arguments.database = positional[0];
    arguments.output = positional[1];
    return arguments;
}

// A column of row as the list window's grid shows it.
QString ShownText(const StoredRow &row, int column)
{
    constexpr int sentBytesColumn = 3;
    const std::string_view text = row.texts[size_t(column)];
    // A null must be told by its flag, and it gives an empty field.
    if (row.null[size_t(column)])
        return {};
    // An integer is handed over as a number, not as its text, so that GridValueText formats it by
    // its type; sent bytes not held as an integer take the text path below.
    if (column == sentBytesColumn && row.sentBytesIsInteger)
        return GridValueText(QVariant(qlonglong(row.sentBytes)));
    return GridValueText(QVariant(QString::fromUtf8(text.data(), qsizetype(text.size()))));
}

int Export(const ExportArguments &arguments, LogStore &store)
{
    QString refusal;
    const std::optional<ViewSetup> setup = MakeViewSetup(arguments.view, store, false, refusal);
    if (!setup)
        return Fail(refusal);
    const ViewQueryRow &row = setup->state.ViewQuery(arguments.view.view);
    const AnalyzerSettings &settings = setup->settings;
    const TallyTarget &target = arguments.view.target;
    const SqlCondition targetFilter = TargetFilter(target.choice, target.typedText, setup->targetSettings);
    const SqlCondition filter = JoinViewAndTarget(row.ViewCondition, targetFilter);
    const DisplayedFieldFlags displayed = SetDisplayedFields(settings.ryakuField);
    // Holds column numbers of the stored row, in step with headings: with columns 0, 3 and 5
    // shown, texts[1] below comes from column 3.
    QList<int> columns;
    QStringList headings;
    for (int i = 0; i < int(displayed.size()); ++i) {
        if (ColumnShown(i, arguments.columns, displayed, arguments.view.view)) {
            columns.append(i);
            headings.append(LogColumnNames()[i]);
        }
    }
    // Uses the same filter as the visit below, and runs before the output object exists, so a
    // count that throws ends the command with no output begun.
    const qint64 count = store.countRecords(filter);
    CsvTextFile file(arguments.output);
    if (arguments.headings == CsvHeadings::With)
        file.writeLine(headings);
    CsvRowWriter writer(file, count, [](qint64, qint64) { return !Interrupted(); });
    bool stopped = false;
    QStringList texts(columns.size());
    // Returning false ends the visit. The one texts list is refilled for each row, which works
    // because every shown column is assigned before the write.
    store.visitRows(filter, RowOrder::ListWindow, [&](const StoredRow &values) {
        for (qsizetype i = 0; i < columns.size(); ++i)
            texts[i] = ShownText(values, columns[i]);
        stopped = !writer.write(texts);
        return !stopped;
    });
    if (stopped)
        return Fail(QStringLiteral("interrupted; %1 left as it was").arg(arguments.output));
    // Reached also when no row matched: the writer is then never called, and the file holds the
    // headings or nothing.
    file.commit();
    return 0;
}

} // namespace

int runExport(const QStringList &args)
{
    int status = 0;
    const std::optional<ExportArguments> arguments = ParseArguments(args, status);
    if (!arguments)
        return status;
    InstallInterruptHandlers();
    try {
        QString error;
        const std::unique_ptr<LogStore> store = OpenStoreArgument(arguments->database, arguments->passwordFile, error, status);
        // Status 2 from opening means the store argument itself was unusable, so the usage text
        // goes with the message; otherwise it is a plain failure.
        if (!store)
            return status == 2 ? UsageError(error) : Fail(error);
        return Export(*arguments, *store);
    } catch (const StepError &error) {
        // An interrupt can surface as an error from the request it broke off, so it is tested
        // first and reported as what it is.
        if (Interrupted())
            return Fail(QStringLiteral("interrupted; %1 left as it was").arg(arguments->output));
        return Fail(CliErrorText(error.description(), error.number()));
    }
}

} // namespace quilvo::cli
