#pragma once
// What the output selection dialog decides, without the dialog: the choice,
// the file name rules, the history of CSV file names (settings section
// CSVList, keys List0..List9, newest first) and the checks of its OK button.
#include <QString>
#include <QStringList>
#include <optional>

namespace quilvo {

class SettingsStore;

// Stored values 0..2 are fixed.
enum class OutputChoice : int { Nothing = 0, HardCopy = 1, CsvFile = 2 };

// The values of the output command, one set for the analyzer's run; each use
// of the dialog sets choice anew, the others keep their last values.
struct OutputState {
    OutputChoice choice = OutputChoice::Nothing;
    QString CsvFileName; // full path of the CSV file to write
    bool CsvHeading = true;
};

// The name as the file box validates it: a non-empty name whose fourth
// character from the end is not "." gets ".csv" ("report" → "report.csv",
// "data.txt" unchanged, "a.b" → "a.b.csv").
QString WithCsvExtension(const QString &name);

// name when it has a directory part, else csvPath (with its trailing
// separator) + name.
QString CsvTargetPath(const QString &name, const QString &csvPath);

class CsvFileHistory {
public:
    static constexpr int kCapacity = 10;

    // The non-empty values of List0..List9, in key order.
    static CsvFileHistory Load(const SettingsStore &store);
    // Every entry under List + its position.
    void Store(SettingsStore &store) const;
    // A name not present in any letter case goes first, the tenth dropping
    // out; a present one keeps its place.
    void Remember(const QString &name);

    const QStringList &entries() const { return m_entries; }

private:
    QStringList m_entries;
};

// The outcome of OK with the CSV file chosen.
struct CsvTargetCheck {
    std::optional<QString> path; // the file to write: the dialog closes
    bool focusName = false;      // the dialog stays and the file box takes the focus
};

// OK with the CSV file chosen, after WithCsvExtension: an empty name is
// refused ("実行不可"); the name enters history; the target path is
// confirmed ("確認", Yes/No) and, for an existing file, the overwrite asked.
CsvTargetCheck CheckCsvTarget(const QString &name, const QString &csvPath, CsvFileHistory &history);

} // namespace quilvo
