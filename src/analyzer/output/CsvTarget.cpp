/*
 * Turns the name given for a CSV file into a confirmed target path and keeps the list of recent
 * names. CheckCsvTarget applies CsvTargetPath itself but not WithCsvExtension, so its caller adds
 * the extension first. Names enter the history in memory, and Store has to be called for the
 * settings to receive them.
 */
#include "analyzer/output/CsvTarget.h"
#include "analyzer/browse/TargetUrlHistory.h"
#include "analyzer/state/AnalyzerSettings.h"
#include "common/General.h"
#include "common/Prompt.h"

namespace quilvo {

namespace {

const QString kKeyPrefix = QStringLiteral("List");
constexpr int kStopOk = 10;
constexpr int kQuestionYesNo = 24;

} // namespace

QString WithCsvExtension(const QString &name)
{
    // The size test comes first because at() needs a valid index: "abc" has no fourth character
    // from the end and becomes "abc.csv".
    if (name.isEmpty() || (name.size() >= 4 && name.at(name.size() - 4) == QLatin1Char('.')))
        return name;
    return name + QStringLiteral(".csv");
}

QString CsvTargetPath(const QString &name, const QString &csvPath)
{
    return PathPart(name, PathMode::Directory).isEmpty() ? csvPath + name : name;
}

CsvFileHistory CsvFileHistory::Load(const SettingsStore &store)
{
    CsvFileHistory history;
    history.m_entries = ReadList(store, QLatin1String(settings::kCsvList), kKeyPrefix, kCapacity);
    return history;
}

void CsvFileHistory::Store(SettingsStore &store) const
{
    WriteList(store, QLatin1String(settings::kCsvList), kKeyPrefix, m_entries);
}

void CsvFileHistory::Remember(const QString &name)
{
    RememberRecent(m_entries, name, kCapacity);
}

CsvTargetCheck CheckCsvTarget(const QString &name, const QString &csvPath, CsvFileHistory &history)
{
    if (name.isEmpty()) {
        ShowMsg(QStringLiteral("実行不可"), QStringLiteral("ﾌｧｲﾙ名が未設定です。"), kStopOk);
        return {std::nullopt, true};
    }
    // Remembered before the questions, so the name stays in the history even when the user answers
    // No.
    history.Remember(name);
    const QString path = CsvTargetPath(name, csvPath);
    // No here gives neither a path nor a focus request; No to the overwrite question below sends
    // the focus to the file box.
    if (ShowMsg(QStringLiteral("確認"), path + QStringLiteral("に出力します。\r\nCSV書出時、ESCｷｰで中止。"),
                kQuestionYesNo) != Yes)
        return {};
    if (FileExists(path) && ShowMsg(QStringLiteral("確認"), QStringLiteral("上書きしますか？"), kQuestionYesNo) != Yes)
        return {std::nullopt, true};
    return {path, false};
}

} // namespace quilvo
