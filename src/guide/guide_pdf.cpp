// quilvo-guide-pdf GUIDE.md IMAGEDIR OUT.pdf: lays out the operation guide's
// Markdown with its pictures on A4 pages and writes the PDF the analyzer's
// Help menu opens. Needs no display (always offscreen).
#include "common/gui/ApplicationLook.h"
#include "guide/GuidePdf.h"
#include <QFontDatabase>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fputs("usage: quilvo-guide-pdf GUIDE.md IMAGEDIR OUT.pdf\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt wants a private runtime directory; a build machine may have none.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    QGuiApplication app(argc, argv);
    // The analyzer's own Japanese font, so the guide's texts look like the windows'.
    QString family = quilvo::FirstInstalledFamily(quilvo::UiFontCandidates(), QFontDatabase::families());
    if (family.isEmpty())
        family = QGuiApplication::font().family();
    const QString error = quilvo::guide::WriteGuidePdf(
        {QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), family}, QString::fromLocal8Bit(argv[3]));
    if (!error.isEmpty()) {
        std::fprintf(stderr, "quilvo-guide-pdf: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
