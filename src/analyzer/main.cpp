// quilvo-n: the log analyzer's window program.
#include "analyzer/shell/DisplayCheck.h"
#include "analyzer/shell/StartUp.h"
#include "common/gui/GuiPrompt.h"
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>

int main(int argc, char *argv[])
{
    // Without a display Qt aborts with a core dump; say what is missing instead.
    const QString missingDisplay = quilvo::MissingDisplayMessage();
    if (!missingDisplay.isEmpty()) {
        std::fputs(missingDisplay.toLocal8Bit().constData(), stderr);
        return 1;
    }
    QApplication app(argc, argv);
    // Qt's own dialogs (file dialog buttons and labels) in Japanese when the translation is installed.
    QTranslator qtTranslator;
    if (qtTranslator.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);
    quilvo::GuiPrompt prompt;
    quilvo::installPrompt(&prompt);
    const int status = quilvo::RunAnalyzer(app);
    quilvo::installPrompt(nullptr);
    return status;
}
