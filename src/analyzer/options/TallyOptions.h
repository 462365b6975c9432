#pragma once
// The tally options' rules without widgets: the home-page extension list
// shown as six fixed groups plus free text, the check OK makes, and what OK
// stores.
#include <QString>
#include <array>

namespace quilvo {

struct AnalyzerSettings;
struct ApplicationState;
class SettingsStore;

// The fixed groups of home-page extensions, one per box, in box order.
inline constexpr int kHomePageGroupCount = 6;
const std::array<QString, kHomePageGroupCount> &HomePageGroups();

struct HomePageChoice {
    std::array<bool, kHomePageGroupCount> groups{}; // the ticked boxes
    QString others;                                 // the free text box 他
};

// A stored extension list as boxes and free text: a group's box is ticked
// when its extensions occur as consecutive items in its order (whole,
// case-sensitive items; the first such run is taken out); the other items,
// empty ones dropped, stay in the free text in their order.
HomePageChoice GetHPc(const QString &list);

// True when the choice names a home-page target: a ticked box, or free text
// that is more than blanks.
bool chkopt(const HomePageChoice &choice);

// The list OK stores: the ticked groups in box order, then the free text
// without its leading and trailing commas when anything is left.
QString HomePageList(const HomePageChoice &choice);

// The home-page target of the data tally (DTc).
enum class DataTallyTarget : int { NotHomePages = 0, Everything = 1 };

struct TallyOptionValues {
    QString defaultDocument0, defaultDocument1;
    HomePageChoice homePages;
    DataTallyTarget dataTarget = DataTallyTarget::NotHomePages;
    int exclusionMode = 0; // Flg: 0 none, 1 images, 2 the typed extensions, 3 non-home pages
    QString excludedTypes; // Typ, as typed
};

// The values the dialog opens with. A stored Flg outside 0..3, or DTc other
// than 1, shows (and OK then stores) the first option.
TallyOptionValues LoadTallyOptions(const AnalyzerSettings &settings);

// OK after chkopt: the values into memory, stored in one batch, the import's
// exclusion list rebuilt from them, then confirmed.
void SaveTallyOptions(const TallyOptionValues &values, AnalyzerSettings &settings, ApplicationState &state,
                      SettingsStore &store);

} // namespace quilvo
