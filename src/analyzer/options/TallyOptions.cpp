/*
 * Turns the stored tally settings into the values a dialog edits and back again. Loading splits
 * the home-page list into group ticks and leftover text; saving joins the two, fills the settings,
 * stores them and then rebuilds the import's exclusion list from the settings just filled. A list
 * can change on the round trip, because the ticked groups are written in box order ahead of the
 * free text.
 */
#include "analyzer/options/TallyOptions.h"
#include "analyzer/options/OptionsConfirmation.h"
#include "analyzer/state/AnalyzerSettings.h"
#include "analyzer/state/ApplicationState.h"
#include <QStringList>

namespace quilvo {

const std::array<QString, kHomePageGroupCount> &HomePageGroups()
{
    static const std::array<QString, kHomePageGroupCount> groups{
        QStringLiteral("htm,html"), QStringLiteral("asp"),     QStringLiteral("pl,cgi"),
        QStringLiteral("exe,com"),  QStringLiteral("bat,cmd"), QStringLiteral("idc,htx"),
    };
    return groups;
}

HomePageChoice GetHPc(const QString &list)
{
    HomePageChoice choice;
    QStringList items = list.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (int box = 0; box < kHomePageGroupCount; ++box) {
        const QStringList group = HomePageGroups()[std::size_t(box)].split(QLatin1Char(','));
        // A group longer than the remaining items gives no pass at all. From "htm,html,php,asp"
        // box 0 takes the first two items, box 1 then finds asp at index 1, and php is left for
        // the free text.
        for (qsizetype at = 0; at + group.size() <= items.size(); ++at) {
            if (items.mid(at, group.size()) == group) {
                choice.groups[std::size_t(box)] = true;
                items.remove(at, group.size());
                break;
            }
        }
    }
    choice.others = items.join(QLatin1Char(','));
    return choice;
}

bool chkopt(const HomePageChoice &choice)
{
    for (const bool ticked : choice.groups) {
        if (ticked)
            return true;
    }
    return !choice.others.trimmed().isEmpty();
}

QString HomePageList(const HomePageChoice &choice)
{
    QStringList parts;
    for (int box = 0; box < kHomePageGroupCount; ++box) {
        if (choice.groups[std::size_t(box)])
            parts.append(HomePageGroups()[std::size_t(box)]);
    }
    // Only the outer commas go, so that joining makes no empty items at the ends: ",php,jsp,"
    // becomes "php,jsp". Text of commas alone ends with first equal to end and adds nothing.
    qsizetype first = 0;
    qsizetype end = choice.others.size();
    while (first < end && choice.others.at(first) == QLatin1Char(','))
        ++first;
    while (end > first && choice.others.at(end - 1) == QLatin1Char(','))
        --end;
    if (end > first)
        parts.append(choice.others.mid(first, end - first));
    return parts.join(QLatin1Char(','));
}

TallyOptionValues LoadTallyOptions(const AnalyzerSettings &settings)
{
    TallyOptionValues values;
    values.defaultDocument0 = settings.defHtml0;
    values.defaultDocument1 = settings.defHtml1;
    values.homePages = GetHPc(settings.hpc);
    values.dataTarget = settings.dtc == 1 ? DataTallyTarget::Everything : DataTallyTarget::NotHomePages;
    // The dialog uses this number as an index into its four option buttons.
    values.exclusionMode = settings.flg >= 0 && settings.flg <= 3 ? settings.flg : 0;
    values.excludedTypes = settings.typ;
    return values;
}

void SaveTallyOptions(const TallyOptionValues &values, AnalyzerSettings &settings, ApplicationState &state,
                      SettingsStore &store)
{
    settings.hpc = HomePageList(values.homePages);
    settings.dtc = static_cast<int>(values.dataTarget);
    settings.defHtml0 = values.defaultDocument0;
    settings.defHtml1 = values.defaultDocument1;
    settings.flg = values.exclusionMode;
    settings.typ = values.excludedTypes;
    settings.StoreTallyOptions(store);
    // Needs the new flg, typ and hpc, so it comes after the assignments.
    state.NotExtList = NotExtList::GetNotExtList(settings.flg, settings.typ, settings.hpc, state.NotExtList);
    ConfirmOptionsSaved();
}

} // namespace quilvo
