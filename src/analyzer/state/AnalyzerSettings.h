#pragma once
// The analyzer's settings: every section and key with its default, read at
// start-up and written at shutdown in one place. Windows that own a list
// section (column widths, URL histories) read and write it through
// ReadList/WriteList when they open and close.
#include <QString>
#include <QStringList>
#include <array>

namespace quilvo {

class SettingsStore;

namespace settings {
// Section names.
inline constexpr char kSettings[] = "Settings";
inline constexpr char kFieldItem[] = "FieldItem";
inline constexpr char kIpAddress[] = "IPaddress";
inline constexpr char kPrivateIp[] = "PrivateIP";
inline constexpr char kSyukei[] = "Syukei";
inline constexpr char kNotExt[] = "NotExt";
inline constexpr char kColWidth[] = "ColWidth";
inline constexpr char kColWidth2[] = "ColWidth2";
inline constexpr char kTargetUrl0[] = "TargetURL0";
inline constexpr char kTargetUrl[] = "TargetURL";
inline constexpr char kTargetUrl2[] = "TargetURL2";
inline constexpr char kTargetUrl3[] = "TargetURL3";
inline constexpr char kTargetUrl4[] = "TargetURL4";
inline constexpr char kCsvList[] = "CSVList";
// The last servers connected to, as their location texts (never a password).
inline constexpr char kServers[] = "Servers";

// The sections the environment reset deletes. The exclusion settings (NotExt),
// the CSV history (CSVList) and the recent servers (Servers) are the user's own
// lists and survive it.
inline constexpr std::array<const char *, 12> kResetSections{
    kSettings, kFieldItem, kColWidth,   kColWidth2,  kPrivateIp,  kIpAddress,
    kSyukei,   kTargetUrl, kTargetUrl2, kTargetUrl3, kTargetUrl4, kTargetUrl0,
};
} // namespace settings

// The columns the list window shows when no choice is stored (RyakuField).
inline const QString kDefaultRyakuField = QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ,接続日時,ｻｰﾋﾞｽ状態,対象URL");

// The read timeouts the display options accept, in seconds.
inline constexpr int kServerTimeoutMin = 1;
inline constexpr int kServerTimeoutMax = 3600;

// Stored integers keep the values the store has always used.
struct AnalyzerSettings {
    // Settings
    int winState = 0;                                                             // 0 normal, 1 minimised, 2 maximised
    double mainLeft = 1000, mainTop = 1000, mainWidth = 10410, mainHeight = 6800; // twips
    QString dataPath, dataPath2, csvPath; // directories with trailing separator; default the state's DefaultDir
    int openFlg = 1;
    int cWinSize = 2;
    int prnBackC = 1;
    int lineFeedTp = 0; // 0 CR+LF, 1 LF, 2 CR
    int fileTypInd = 1; // 0 "*.log", 1 "*.log*", 2 "*.*"
    int accessViewFlg = 0;
    // Seconds a ClickHouse server may stay silent before a query fails
    // (kServerTimeoutRange); the display options set it.
    int serverTimeout = 30;
    // FieldItem
    QString ryakuField;
    // IPaddress
    QString siteiIp, pingIp;
    // PrivateIP: IP0..IP6
    std::array<QString, 7> privateIp;
    // Syukei
    QString defHtml0, defHtml1, hpc;
    int dtc = 0;
    // NotExt
    int flg = 0;
    QString typ;

    // Every key above from the store; absent or non-numeric values give the defaults.
    static AnalyzerSettings Load(const SettingsStore &store, const QString &defaultDir);
    // The keys the main window writes at shutdown (placement only when winState is 0).
    void StoreAtShutdown(SettingsStore &store) const;
    // The keys the display options write on OK: RyakuField, LineFeedTp, IP0..IP6, OpenFlg, ServerTimeout.
    void StoreDisplayOptions(SettingsStore &store) const;
    // The keys the tally options write on OK: DefHtml0, DefHtml1, HPc, DTc; Flg, Typ.
    void StoreTallyOptions(SettingsStore &store) const;
};

// Numbered list keys (URL0.., colw0.., List0..): entries 0..count-1, empty ones skipped.
QStringList ReadList(const SettingsStore &store, const QString &section, const QString &keyPrefix, int count);
// Writes one entry per item, numbered from 0, in place of the section's entries;
// an empty list leaves the section as it is.
void WriteList(SettingsStore &store, const QString &section, const QString &keyPrefix, const QStringList &items);

} // namespace quilvo
