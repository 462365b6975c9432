/*
 * Gives a program its translation, font and window icon in one call made on the application
 * object. The font is found by matching a fixed preference list against the installed families. A
 * missing translation or font does not stop the remaining steps, as SetUpApplicationLook ignores
 * both results.
 */
#include "common/gui/ApplicationLook.h"
#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

namespace quilvo {

const QStringList &UiFontCandidates()
{
    static const QStringList candidates{
        QStringLiteral("Meiryo UI"),        QStringLiteral("Yu Gothic UI"), QStringLiteral("IPAPGothic"),
        QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic"),    QStringLiteral("TakaoPGothic"),
        QStringLiteral("VL PGothic"),       QStringLiteral("MS UI Gothic"),
    };
    return candidates;
}

QString FirstInstalledFamily(const QStringList &candidates, const QStringList &installed)
{
    // The outer loop runs over candidates, so their order decides the choice and the order of the
    // installed families has no effect.
    for (const QString &family : candidates) {
        if (installed.contains(family, Qt::CaseInsensitive))
            return family;
    }
    return {};
}

bool InstallQtTranslation(QApplication &app)
{
    // Owned by the application, so it lives as long as the texts it serves.
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // The application would otherwise keep the unused translator as its child until it ends.
        delete translator;
        return false;
    }
    return QApplication::installTranslator(translator);
}

QString ApplyUiFont()
{
    const QString family = FirstInstalledFamily(UiFontCandidates(), QFontDatabase::families());
    if (family.isEmpty())
        return QApplication::font().family();
    QFont font = QApplication::font();
    // Only the family is replaced on this copy of the current font, so its size and other
    // attributes carry over.
    font.setFamilies({family});
    QApplication::setFont(font);
    return family;
}

void SetUpApplicationLook(QApplication &app, const QString &windowIcon)
{
    InstallQtTranslation(app);
    ApplyUiFont();
    QApplication::setWindowIcon(QIcon(windowIcon));
}

} // namespace quilvo
