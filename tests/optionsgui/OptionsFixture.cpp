/*
 * Fills the analyzer's memory from the settings store, reads stored text back and can save a
 * picture of a dialog. Tests write their keys first, then call Load, then build the dialog from
 * that memory.
 */
#include "OptionsFixture.h"
#include <QPixmap>
#include <QWidget>

namespace quilvo::test {

void AnalyzerMemory::Load()
{
    settings = AnalyzerSettings::Load(store, env.dir());
    view.PrivateAddressList = settings.privateIp;
    state.DisplayedFields = SetDisplayedFields(settings.ryakuField);
    state.NotExtList = NotExtList::GetNotExtList(settings.flg, settings.typ, settings.hpc, state.NotExtList);
}

QString AnalyzerMemory::Stored(const QString &section, const QString &key) const
{
    // A new store for each read keeps the answer independent of the member store; a key never
    // written gives kAbsent, an empty one gives empty text.
    return SettingsStore(kAnalyzerApplication).Read(section, key, kAbsent);
}

bool SaveShotIfAsked(QWidget &widget, const QString &name)
{
    const QString dir = qEnvironmentVariable("QUILVO_SHOT_DIR");
    if (dir.isEmpty())
        return true;
    return widget.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace quilvo::test
