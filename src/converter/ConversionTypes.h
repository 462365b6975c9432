#pragma once
// The two families of convlog.exe command lines and their conversion lists.
#include <QString>
#include <QStringList>
#include <vector>

namespace quilvo {

// Which conversion list and command family apply; stored as 0 and 1.
enum class VerType : int { Iis3 = 0, Iis4 = 1 };

// Entries of the manual dialog's file-type list (ManualFileTypes()).
enum class ManualFileType : int { Standard = 0, Ncsa = 1, Extended = 2, AllLogs = 3, AllFiles = 4 };

// One row of a conversion list.
struct ConversionType {
    QString caption;      // shown in the lists
    QString labelText;    // lbConv: which files convlog produces (information only)
    QString switches;     // command-line switches, one blank at each end; "%1" stands for UtcOffsetText
    QString dailyPrefix;  // "IN", "NC" or "EX": the daily input file's prefix
    ManualFileType manualFileType;
};

// "IIS3ﾀｲﾌﾟ" (6 types) or "IIS4以降" (7 types), in list order; index = ConvType.
const std::vector<ConversionType> &ConversionList(VerType verType);
// The captions of ConversionList(verType), for filling a list.
QStringList ConversionCaptions(VerType verType);
// The row of convType, or nullptr when convType is -1 or beyond the list.
const ConversionType *FindConversionType(VerType verType, int convType);
// The lbConv text of convType; empty without a valid type.
QString ConversionLabelText(VerType verType, int convType);
// The switches of convType with utcOffsetText put in; empty without a valid type.
QString ConversionSwitches(VerType verType, int convType, const QString &utcOffsetText);
// The daily input prefix: "NC" for type 1, "EX" for the W3C types of IIS4,
// "IN" for every other value (including -1 and values beyond the list).
QString DailyPrefix(VerType verType, int convType);
// The manual file type preselected for convType: Ncsa for the nc*.log types,
// Extended for the ex*.log types, Standard for all others and for none.
ManualFileType ManualFileTypeFor(VerType verType, int convType);
// Types 4 to 6 of the IIS4 list: W3C extended logs, complete only later in the morning.
bool IsW3cType(VerType verType, int convType);

// "IIS3ﾀｲﾌﾟ" and "IIS4以降", in VerType order (cmbVer).
QStringList VerTypeCaptions();
// "IIS3ﾀｲﾌﾟ：" or "IIS4以降：" (the manual dialog's lbTyp).
QString VerTypeHeading(VerType verType);

} // namespace quilvo
