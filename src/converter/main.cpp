// zarvic: the log converter "Quilvo Convert".
#include "common/gui/ApplicationLook.h"
#include "common/gui/GuiPrompt.h"
#include "converter/gui/ConverterStartUp.h"
#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    quilvo::SetUpApplicationLook(app, QStringLiteral(":/icons/converter.svg"));
    quilvo::GuiPrompt prompt;
    quilvo::installPrompt(&prompt);
    const int status = quilvo::converter::RunConverter(app);
    // The prompt is a local of main, so it is uninstalled before it goes out of scope; the status
    // is kept first and returned afterwards.
    quilvo::installPrompt(nullptr);
    return status;
}
