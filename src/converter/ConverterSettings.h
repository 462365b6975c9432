#pragma once
// The converter's settings: every key with its default, read at start-up and
// written by 確定 in one place. Section "Settings" under "Quilvo Convert".
#include <QString>
#include <QTime>
#include <optional>

namespace quilvo {

class SettingsStore;

namespace convsettings {
inline constexpr char kSection[] = "Settings";
inline constexpr char kConvTyp[] = "convtyp";
inline constexpr char kLogLocTp[] = "logloctp";
inline constexpr char kLogLocate[] = "loglocate";
inline constexpr char kConvLocTp[] = "convloctp";
inline constexpr char kConvLocate[] = "convlocate";
inline constexpr char kConvTimTp[] = "convtimtp";
inline constexpr char kConvTime[] = "convtime";
inline constexpr char kExeLocTp[] = "exeloctp";
inline constexpr char kExeLocate[] = "exelocate";
inline constexpr char kStartTp[] = "starttp";
} // namespace convsettings

// Stored as 0 and 1: the default location (IIS's, or below the log directory) or a specified one.
enum class LocationChoice : int { Default = 0, Specified = 1 };
// Stored as 0 and 1 (convtimtp).
enum class Timing : int { Never = 0, NextDay = 1 };

inline constexpr int kNoConvType = -1;
inline const QTime kDefaultConvTime{3, 0};

struct ConverterSettings {
    int convTyp = kNoConvType;                           // index in the list of VerType; -1 none
    LocationChoice logLocTp = LocationChoice::Default;
    QString logLocate;                                   // log directory in effect, no trailing separator
    LocationChoice convLocTp = LocationChoice::Default;
    QString convLocate;                                  // output directory in effect
    Timing convTimTp = Timing::Never;
    QTime convTime = kDefaultConvTime;                   // processing time, to the second
    LocationChoice exeLocTp = LocationChoice::Default;
    QString exeLocate;                                   // directory of convlog.exe in effect
    bool startTp = false;                                // start with the user's session

    // Every key from the store; absent or unreadable values give the defaults
    // (a choice other than 0 counts as 1, as the window shows it).
    static ConverterSettings Load(const SettingsStore &store);
    // Writes every key as text in the order convtyp .. starttp, in one batch;
    // false when the store cannot be written.
    bool Store(SettingsStore &store) const;
};

// The stored form of a time of day: "3:00:00".
QString StoredTimeText(const QTime &time);
// A stored time ("3:00:00", "03:00", "3:00 PM" ...) or nullopt.
std::optional<QTime> ParseStoredTime(const QString &text);

} // namespace quilvo
