// quilvo-n: the log analyzer's window program.
#include "analyzer/shell/DisplayCheck.h"
#include "analyzer/shell/StartUp.h"
#include "common/gui/ApplicationLook.h"
#include "common/gui/GuiPrompt.h"
#include <QApplication>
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
    quilvo::SetUpApplicationLook(app, QStringLiteral(":/icons/analyzer.svg"));
    quilvo::GuiPrompt prompt;
    quilvo::installPrompt(&prompt);
    const int status = quilvo::RunAnalyzer(app);
    quilvo::installPrompt(nullptr);
    return status;
}
