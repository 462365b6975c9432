/*
 * Moves the analyzer's settings between their fields and the sections of the settings store.
 * Load() reads them in one pass and supplies defaults for missing keys. Writing is split over
 * StoreAtShutdown(), StoreDisplayOptions() and StoreTallyOptions(), and each loaded field belongs
 * to exactly one of them, so a new field needs a line in Load() and in one store function. Both
 * directions take their key names from namespace key. ReadList() and WriteList() handle numbered
 * lists in a section named by the caller.
 */
#include "analyzer/state/AnalyzerSettings.h"
#include "common/SettingsStore.h"
#include <algorithm>
#include <cmath>

namespace quilvo {
namespace {

namespace key {
// These texts are the names under which values are already stored. After a change to one, Load()
// no longer finds the old value and takes the default.
const QString WinState = QStringLiteral("WinState");
const QString MainLeft = QStringLiteral("MainLeft");
const QString MainTop = QStringLiteral("MainTop");
const QString MainWidth = QStringLiteral("MainWidth");
const QString MainHeight = QStringLiteral("MainHeight");
const QString DataPath = QStringLiteral("dataPath");
const QString DataPath2 = QStringLiteral("dataPath2");
const QString CsvPath = QStringLiteral("CSVPath");
const QString OpenFlg = QStringLiteral("OpenFlg");
const QString CWinSize = QStringLiteral("CWinSize");
const QString PrnBackC = QStringLiteral("PrnBackC");
const QString LineFeedTp = QStringLiteral("LineFeedTp");
const QString FileTypInd = QStringLiteral("FileTypInd");
const QString AccessViewFlg = QStringLiteral("AccessViewFlg");
const QString ServerTimeout = QStringLiteral("ServerTimeout");
const QString RyakuField = QStringLiteral("RyakuField");
const QString SiteiIp = QStringLiteral("SiteiIP");
const QString PingIp = QStringLiteral("PingIP");
// A prefix, not a whole key: the index is appended, giving IP0, IP1 and so on.
const QString Ip = QStringLiteral("IP");
const QString DefHtml0 = QStringLiteral("DefHtml0");
const QString DefHtml1 = QStringLiteral("DefHtml1");
const QString Hpc = QStringLiteral("HPc");
const QString Dtc = QStringLiteral("DTc");
const QString Flg = QStringLiteral("Flg");
const QString Typ = QStringLiteral("Typ");
} // namespace key

const QString kSettingsSection = QLatin1String(settings::kSettings);
const QString kIpAddressSection = QLatin1String(settings::kIpAddress);

// Plain decimal text: whole numbers without a point, fractions as needed ("1234.5").
QString NumberText(double value)
{
    // 165.0 passes and is written through the integer as "165"; 7717.5 fails and gets up to 15
    // significant digits. The bound keeps the cast within the range of qint64, and infinity and
    // NaN fail the condition, so they do not reach the cast.
    if (value == std::trunc(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

// Each field passes its present value as the default, so a missing key leaves the value the field
// had before the call. Load() hands in a fresh object, which makes these the initial values of the
// class.
void ReadPlacement(const SettingsStore &store, AnalyzerSettings &s)
{
    const QString &section = kSettingsSection;
    s.winState = store.ReadInt(section, key::WinState, s.winState);
    s.mainLeft = store.ReadNumber(section, key::MainLeft, s.mainLeft);
    s.mainTop = store.ReadNumber(section, key::MainTop, s.mainTop);
    s.mainWidth = store.ReadNumber(section, key::MainWidth, s.mainWidth);
    s.mainHeight = store.ReadNumber(section, key::MainHeight, s.mainHeight);
}

void ReadSettingsSection(const SettingsStore &store, const QString &defaultDir, AnalyzerSettings &s)
{
    const QString &section = kSettingsSection;
    // The three directories share one default and are taken as stored, whether or not they can be
    // written to; the main window tests that after loading.
    s.dataPath = store.Read(section, key::DataPath, defaultDir);
    s.dataPath2 = store.Read(section, key::DataPath2, defaultDir);
    s.csvPath = store.Read(section, key::CsvPath, defaultDir);
    s.openFlg = store.ReadInt(section, key::OpenFlg, s.openFlg);
    s.cWinSize = store.ReadInt(section, key::CWinSize, s.cWinSize);
    s.prnBackC = store.ReadInt(section, key::PrnBackC, s.prnBackC);
    s.lineFeedTp = store.ReadInt(section, key::LineFeedTp, s.lineFeedTp);
    s.fileTypInd = store.ReadInt(section, key::FileTypInd, s.fileTypInd);
    // Lenient: a non-numeric text counts as 0 (its default).
    s.accessViewFlg = store.ReadInt(section, key::AccessViewFlg, 0);
    // A number outside the range is moved to the nearer limit and not replaced by the default. The
    // limited value is also what StoreDisplayOptions() writes later.
    s.serverTimeout =
        std::clamp(store.ReadInt(section, key::ServerTimeout, s.serverTimeout), kServerTimeoutMin, kServerTimeoutMax);
}

void ReadTallyAndExclusion(const SettingsStore &store, AnalyzerSettings &s)
{
    const QString syukei = QLatin1String(settings::kSyukei);
    s.defHtml0 = store.Read(syukei, key::DefHtml0, QStringLiteral("Default.htm"));
    s.defHtml1 = store.Read(syukei, key::DefHtml1);
    // Kept as one text with commas; it is not split here.
    s.hpc = store.Read(syukei, key::Hpc, QStringLiteral("htm,html,asp,pl,cgi"));
    s.dtc = store.ReadInt(syukei, key::Dtc, s.dtc);
    const QString notExt = QLatin1String(settings::kNotExt);
    s.flg = store.ReadInt(notExt, key::Flg, s.flg);
    s.typ = store.Read(notExt, key::Typ);
}

} // namespace

// Only reads: a missing key gets its default in the returned object and stays missing in the store
// until one of the store functions writes it.
AnalyzerSettings AnalyzerSettings::Load(const SettingsStore &store, const QString &defaultDir)
{
    AnalyzerSettings s;
    ReadPlacement(store, s);
    ReadSettingsSection(store, defaultDir, s);
    s.ryakuField = store.Read(QLatin1String(settings::kFieldItem), key::RyakuField, kDefaultRyakuField);
    s.siteiIp = store.Read(kIpAddressSection, key::SiteiIp, QStringLiteral("192.168.*"));
    s.pingIp = store.Read(kIpAddressSection, key::PingIp, QStringLiteral("127.0.0.1"));
    const QString privateIp = QLatin1String(settings::kPrivateIp);
    // The loop follows the size of the array, so a larger array needs no change here. Only IP0 has
    // a pattern as its default; the other places start empty.
    for (int i = 0; i < int(s.privateIp.size()); ++i)
        s.privateIp[i] =
            store.Read(privateIp, key::Ip + QString::number(i), i == 0 ? QStringLiteral("192.168.*") : QString());
    ReadTallyAndExclusion(store, s);
    return s;
}

// Leaves out the fields of the two option functions. A change to openFlg or dtc, for example, is
// lost at exit unless its own store function has been called.
void AnalyzerSettings::StoreAtShutdown(SettingsStore &store) const
{
    // The batch lasts until the end of the function, so it has to be a named object; a temporary
    // would end before the first write.
    const SettingsBatch batch(store);
    const QString &section = kSettingsSection;
    store.Write(section, key::WinState, QString::number(winState));
    // After a maximised exit only WinState changes, to 2, and the four placement keys keep the
    // last normal rectangle. A later start in the normal state can then return to it.
    if (winState == 0) {
        store.Write(section, key::MainLeft, NumberText(mainLeft));
        store.Write(section, key::MainTop, NumberText(mainTop));
        store.Write(section, key::MainWidth, NumberText(mainWidth));
        store.Write(section, key::MainHeight, NumberText(mainHeight));
    }
    store.Write(section, key::DataPath, dataPath);
    store.Write(section, key::DataPath2, dataPath2);
    store.Write(section, key::CsvPath, csvPath);
    store.Write(section, key::CWinSize, QString::number(cWinSize));
    store.Write(section, key::PrnBackC, QString::number(prnBackC));
    store.Write(section, key::FileTypInd, QString::number(fileTypInd));
    store.Write(section, key::AccessViewFlg, QString::number(accessViewFlg));
    store.Write(kIpAddressSection, key::SiteiIp, siteiIp);
    store.Write(kIpAddressSection, key::PingIp, pingIp);
}

void AnalyzerSettings::StoreDisplayOptions(SettingsStore &store) const
{
    const SettingsBatch batch(store);
    store.Write(QLatin1String(settings::kFieldItem), key::RyakuField, ryakuField);
    store.Write(kSettingsSection, key::LineFeedTp, QString::number(lineFeedTp));
    const QString privateSection = QLatin1String(settings::kPrivateIp);
    // Empty patterns are written too. Skipping one would leave its old text in the store and bring
    // it back at the next Load().
    for (int i = 0; i < int(privateIp.size()); ++i)
        store.Write(privateSection, key::Ip + QString::number(i), privateIp[i]);
    store.Write(kSettingsSection, key::OpenFlg, QString::number(openFlg));
    store.Write(kSettingsSection, key::ServerTimeout, QString::number(serverTimeout));
}

// The three values that frmMain::Load() passes to GetNotExtList() lie in two sections: hpc with
// the tally keys, flg and typ in their own. Writing them in one batch keeps them together.
void AnalyzerSettings::StoreTallyOptions(SettingsStore &store) const
{
    const SettingsBatch batch(store);
    const QString syukei = QLatin1String(settings::kSyukei);
    store.Write(syukei, key::DefHtml0, defHtml0);
    store.Write(syukei, key::DefHtml1, defHtml1);
    store.Write(syukei, key::Hpc, hpc);
    store.Write(syukei, key::Dtc, QString::number(dtc));
    const QString notExt = QLatin1String(settings::kNotExt);
    store.Write(notExt, key::Flg, QString::number(flg));
    store.Write(notExt, key::Typ, typ);
}

// Gaps are skipped and do not end the list, so a position in the result need not match the number
// in the key. With count 4 and texts "a", "", "b", "" under 0 to 3, the result is "a", "b".
// Entries numbered count or higher are not read.
QStringList ReadList(const SettingsStore &store, const QString &section, const QString &keyPrefix, int count)
{
    QStringList items;
    for (int i = 0; i < count; ++i) {
        const QString item = store.Read(section, keyPrefix + QString::number(i));
        if (!item.isEmpty())
            items.append(item);
    }
    return items;
}

void WriteList(SettingsStore &store, const QString &section, const QString &keyPrefix, const QStringList &items)
{
    // An empty list has nothing to say: another window of the same section may
    // just have written its entries, and they stay.
    if (items.isEmpty())
        return;
    // A list section holds this list only: clearing it first drops the entries
    // of a longer list written before, which would come back on the next read.
    // One batch, so the file never holds the cleared section alone.
    const SettingsBatch batch(store);
    store.Delete(section);
    // Numbering starts at 0 without gaps, so ReadList() returns the same items if its count is at
    // least items.size(). Empty items are the exception: they are written but dropped on reading.
    for (int i = 0; i < items.size(); ++i)
        store.Write(section, keyPrefix + QString::number(i), items.at(i));
}

} // namespace quilvo
