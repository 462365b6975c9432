// quilvo-guide-shots OUTDIR: takes the operation guide's screenshots from the
// analyzer's own windows and saves them as PNG files in OUTDIR. Always runs
// offscreen, in Japan's time zone (the sample log's), with its own temporary
// settings and directories: the user's settings are never read or written.
#include "common/gui/ApplicationLook.h"
#include "guide/ScreenTour.h"
#include "guide/ShotPrompt.h"
#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {

// The offscreen platform's notes on window features it lacks are no news
// here; everything else goes on to Qt's own output.
QtMessageHandler g_qtOutput = nullptr;

void QuietOffscreenNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    g_qtOutput(type, context, message);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fputs("usage: quilvo-guide-shots OUTDIR\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "JST-9");
    tzset();
    QTemporaryDir work;
    if (!work.isValid()) {
        std::fputs("quilvo-guide-shots: cannot create a temporary directory\n", stderr);
        return 1;
    }
    qputenv("TMP", work.path().toLocal8Bit());
    qputenv("TEMP", work.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", work.path().toLocal8Bit());
    g_qtOutput = qInstallMessageHandler(QuietOffscreenNotes);
    QApplication app(argc, argv);
    quilvo::SetUpApplicationLook(app, QStringLiteral(":/icons/analyzer.svg"));
    quilvo::guide::ShotPrompt prompt;
    QStringList problems;
    {
        quilvo::guide::ScreenTour tour(work.path(), QString::fromLocal8Bit(argv[1]));
        tour.Run();
        problems = tour.errors();
    }
    for (const QString &question : prompt.unexpected)
        problems.append(QStringLiteral("unexpected message: ") + question);
    for (const QString &problem : problems)
        std::fprintf(stderr, "quilvo-guide-shots: %s\n", qPrintable(problem));
    return problems.isEmpty() ? 0 : 1;
}
