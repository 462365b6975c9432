#pragma once
// What every window program sets up before its first window: Qt's own
// dialogs in Japanese, one Japanese UI font for the whole program (so digits
// and Latin letters do not switch fonts mid-line) and the program's icon.
#include <QString>
#include <QStringList>

class QApplication;

namespace quilvo {

// Japanese UI fonts that carry Latin letters and digits of their own, the
// preferred first: the Windows UI fonts, then those the Linux set-up installs.
const QStringList &UiFontCandidates();

// The first of candidates present in installed (compared without regard to
// letter case, the spelling of candidates kept); empty when none is.
QString FirstInstalledFamily(const QStringList &candidates, const QStringList &installed);

// Loads qtbase_ja from Qt's translation directory and installs it on app.
// False when the translation is not installed (Qt's texts stay English).
bool InstallQtTranslation(QApplication &app);

// Sets the application font to the first installed candidate at the default
// size; keeps Qt's default font when none is installed. Returns the family used.
QString ApplyUiFont();

// Translation, font and window icon (a resource path such as ":/icons/analyzer.svg").
void SetUpApplicationLook(QApplication &app, const QString &windowIcon);

} // namespace quilvo
