// The hard copy of a window, printed into a PDF file: real text, one small
// page, the white background only when asked, a maximised MDI child printed
// at its normal size, and the window as before afterwards.
#include "analyzer/output/CommonDialog.h"
#include "analyzer/output/HardCopy.h"
#include "support/ScriptedPrompt.h"
#include <QDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

using namespace quilvo;
using quilvo::test::ScriptedPrompt;

namespace {

// A result window in small: a caption label, a grid and the output button.
class SampleWindow : public QWidget {
public:
    // The four texts placed here are the ones the first test looks for in the PDF, so a change
    // here has to be made there too. The layout's parent is the window, which owns the widgets and
    // frees them.
    SampleWindow()
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ別集計"), this));
        auto *grid = new QTableWidget(2, 2, this);
        grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("192.168.0.1")));
        grid->setItem(0, 1, new QTableWidgetItem(QStringLiteral("/index.html")));
        layout->addWidget(grid);
        layout->addWidget(new QPushButton(QStringLiteral("出力"), this));
        resize(420, 300);
    }
};

// The sizes the watched widget had when it was drawn.
class PaintLog : public QObject {
public:
    QList<QSize> sizes;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The size is taken at the moment of drawing, which is the only way to see a size the
        // window has just for the print and gives up afterwards. The cast relies on the filter
        // being installed on widgets only.
        if (event->type() == QEvent::Paint)
            sizes.append(static_cast<QWidget *>(watched)->size());
        // Returning false passes the event on, so the watched widget still draws itself.
        return false;
    }
};

// Stands for a user who picks printing into a file at path; the other fields of the choice keep
// their defaults.
PrinterAnswer PdfAnswer(const QString &path)
{
    PrinterAnswer answer;
    answer.outcome = PrinterOutcome::Chosen;
    answer.choice.outputFileName = path;
    return answer;
}

QByteArray Run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A program that cannot be started, runs longer than 30 seconds or exits with an error gives
    // empty output. The callers notice it by the text they then fail to find.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

// Pixels of the rendered page within 2 of colour in every channel.
int PixelsOf(const QImage &page, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor pixel = page.pixelColor(x, y);
            // All three channels must fit: for a grey of 239 the values 237 to 241 count. The
            // margin absorbs the rounding of colours on their way through the PDF and the
            // renderer.
            if (qAbs(pixel.red() - colour.red()) <= 2 && qAbs(pixel.green() - colour.green()) <= 2 &&
                qAbs(pixel.blue() - colour.blue()) <= 2)
                ++count;
        }
    }
    return count;
}

} // namespace

// Creating a ScriptedPrompt is enough to have it answer the dialogs. Its answers are queued before
// PrintHardCopy is called, and what was asked is read from it afterwards.
class tst_HardCopy : public QObject {
    Q_OBJECT
private slots:
    void init();
    void printsTheWindowsTextsOnOnePage();
    void whiteBackgroundOnlyWhenAsked();
    void cancelledPrinterPrintsNothing();
    void maximisedChildPrintsAtNormalSizeAndIsMaximisedAgain();
    void normalChildKeepsItsSize();
    void failedPrintIsReportedAndTheLookRestored();

private:
    QString pdf(const QString &name) const { return m_dir->filePath(name); }
    QImage rendered(const QString &pdfPath);

    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs before each test. Replacing the pointer deletes the previous directory with its PDFs, so
// every test starts with an empty one; the cancelled print depends on that.
void tst_HardCopy::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QImage tst_HardCopy::rendered(const QString &pdfPath)
{
    const QString base = pdfPath + QStringLiteral("-page");
    // At 72 dpi one pixel is one PDF point. With -singlefile pdftoppm adds no page number, so
    // screen.pdf ends up as screen.pdf-page.png, the name loaded below. If the rendering fails the
    // image is null and PixelsOf counts 0.
    Run(QStringLiteral("pdftoppm"), {"-r", "72", "-png", "-singlefile", pdfPath, base});
    return QImage(base + QStringLiteral(".png"));
}

void tst_HardCopy::printsTheWindowsTextsOnOnePage()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils, installed by scripts/setup.sh) is missing");
    SampleWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ScriptedPrompt prompt;
    prompt.printerAnswers.enqueue(PdfAnswer(pdf("copy.pdf")));
    CommonDialog dialog;

    PrintHardCopy(window, dialog, {PrintBackground::White, {}});

    QVERIFY(prompt.messages.isEmpty());
    // The dash makes pdftotext write to standard output, which is what Run returns.
    const QString text = QString::fromUtf8(Run(QStringLiteral("pdftotext"), {pdf("copy.pdf"), "-"}));
    for (const char *expected : {"ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ別集計", "192.168.0.1", "/index.html", "出力"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(text));
    const QByteArray info = Run(QStringLiteral("pdfinfo"), {pdf("copy.pdf")});
    // The line break directly after the 1 keeps a count such as 10 or 12 from matching.
    QVERIFY2(QRegularExpression(QStringLiteral("Pages: +1\n")).match(QString::fromUtf8(info)).hasMatch(),
             info.constData());
    // Drawn as text and shapes, not as one page-sized bitmap.
    QVERIFY2(QFileInfo(pdf("copy.pdf")).size() < 200 * 1024, qPrintable(QString::number(QFileInfo(pdf("copy.pdf")).size())));
    // The next print's dialog opens with this choice.
    QCOMPARE(dialog.Printer.outputFileName, pdf("copy.pdf"));
}

void tst_HardCopy::whiteBackgroundOnlyWhenAsked()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("pdftoppm (poppler-utils, installed by scripts/setup.sh) is missing");
    SampleWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QColor face = window.palette().color(QPalette::Window);
    // The test counts pixels of this colour, so with a style whose windows are white anyway the
    // two prints could not be told apart.
    QVERIFY(face != QColor(Qt::white));
    ScriptedPrompt prompt;
    // The answers are taken in the order they were queued: the first print goes to screen.pdf, the
    // second to white.pdf.
    prompt.printerAnswers.enqueue(PdfAnswer(pdf("screen.pdf")));
    prompt.printerAnswers.enqueue(PdfAnswer(pdf("white.pdf")));
    CommonDialog dialog;

    PrintHardCopy(window, dialog, {PrintBackground::AsOnScreen, {}});
    PrintHardCopy(window, dialog, {PrintBackground::White, {}});

    const int onScreen = PixelsOf(rendered(pdf("screen.pdf")), face);
    // The white print must have less than a third of the other's pixels in the window colour: with
    // 9000 on screen, at most 2999. The lower limit of 1000 on the first count keeps two failed
    // renderings from being compared.
    const int whitened = PixelsOf(rendered(pdf("white.pdf")), face);
    QVERIFY2(onScreen > 1000, qPrintable(QString::number(onScreen)));
    // The window and its button turn white; the grid's headers keep their colour.
    QVERIFY2(whitened * 3 < onScreen, qPrintable(QStringLiteral("%1 of %2").arg(whitened).arg(onScreen)));
    QVERIFY2(whitened > 0, "the grid lost its own colours");
    // Back in the screen's colours.
    QCOMPARE(window.palette().color(QPalette::Window), face);
    // Qt sets this attribute when a widget is given a palette of its own. Equal colours alone
    // would not show that the window follows the application's palette again, so both are checked.
    QVERIFY(!window.testAttribute(Qt::WA_SetPalette));
    QCOMPARE(window.findChild<QPushButton *>()->palette().color(QPalette::Button),
             QApplication::palette().color(QPalette::Button));
}

void tst_HardCopy::cancelledPrinterPrintsNothing()
{
    SampleWindow window;
    window.show();
    const QSize size = window.size();
    ScriptedPrompt prompt; // no answer: the printer dialog is cancelled
    CommonDialog dialog;

    PrintHardCopy(window, dialog, {PrintBackground::White, {}});

    // The dialog came up once and its cancelling was accepted without a message or a second
    // question.
    QCOMPARE(prompt.printerRequests.size(), 1);
    QVERIFY(prompt.messages.isEmpty());
    // No file at all was created, not even an empty one.
    QVERIFY(QDir(m_dir->path()).isEmpty());
    QCOMPARE(window.size(), size);
    QVERIFY(!window.testAttribute(Qt::WA_SetPalette));
}

void tst_HardCopy::maximisedChildPrintsAtNormalSizeAndIsMaximisedAgain()
{
    QMainWindow main;
    auto *area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(900, 700);
    auto *window = new SampleWindow;
    // The area takes over the window through its sub-window, so everything is freed along with
    // main at the end of the test.
    QMdiSubWindow *host = area->addSubWindow(window);
    main.show();
    host->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // The window state may settle only after some events have been handled, so it is polled
    // instead of checked once.
    QTRY_VERIFY(host->isMaximized());

    // The frame measured as the view commands measure it, in twips.
    const int twipsPerPixel = qRound(1440.0 / host->logicalDpiX());
    const int border = host->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, host);
    // A twip is 1/1440 inch, so at 96 dpi a pixel is 15 twips and a border of 4 pixels is passed
    // as 60. Border first, caption height second.
    const ScreenMetrics metrics{border * twipsPerPixel,
                                host->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, host) * twipsPerPixel};
    // Taken before the print as the yardstick: the child is expected to fill the area as a normal
    // window would, not to shrink to its sample size.
    const QSize inner = area->viewport()->size();
    PaintLog log;
    // Installed once the window is on screen, so the paints of its first appearance are not in the
    // log.
    window->installEventFilter(&log);
    ScriptedPrompt prompt;
    prompt.printerAnswers.enqueue(PdfAnswer(pdf("list.pdf")));
    CommonDialog dialog;

    PrintHardCopy(*window, dialog, {PrintBackground::White, metrics});

    QVERIFY(QFileInfo(pdf("list.pdf")).size() > 0);
    QCOMPARE(log.sizes.size(), 1); // drawn once, for the print
    const QSize printed = log.sizes.first();
    QVERIFY2(qAbs(printed.width() - inner.width()) <= 2,
             qPrintable(QStringLiteral("%1 for an area of %2").arg(printed.width()).arg(inner.width())));
    // The frame's caption and borders go round the area as the style draws them.
    const int frame = metrics.captionHeight / twipsPerPixel + 6 * border;
    // The allowance is the caption plus six borders, in pixels. With a caption of 24 and borders
    // of 4 that makes 48, so an area 600 high accepts prints from 600 to 648.
    QVERIFY2(printed.height() >= inner.height() && printed.height() <= inner.height() + frame,
             qPrintable(QStringLiteral("%1 for an area of %2").arg(printed.height()).arg(inner.height())));
    // The normal size was only for the print; the user must find the child maximised as before.
    QVERIFY(host->isMaximized());
}

void tst_HardCopy::normalChildKeepsItsSize()
{
    QMainWindow main;
    auto *area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(900, 700);
    auto *window = new SampleWindow;
    QMdiSubWindow *host = area->addSubWindow(window);
    main.show();
    host->showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const QSize size = window->size();
    PaintLog log;
    window->installEventFilter(&log);
    ScriptedPrompt prompt;
    prompt.printerAnswers.enqueue(PdfAnswer(pdf("normal.pdf")));
    CommonDialog dialog;

    // Frame sizes other than zero, so that a resize wrongly applied to a child that is not
    // maximised would show in the logged size.
    PrintHardCopy(*window, dialog, {PrintBackground::White, {90, 300}});

    QVERIFY(QFileInfo(pdf("normal.pdf")).size() > 0);
    // One comparison covers two rules: the window is drawn exactly once, and at the size it
    // already had.
    QCOMPARE(log.sizes, QList<QSize>{size});
    QVERIFY(!host->isMaximized());
}

void tst_HardCopy::failedPrintIsReportedAndTheLookRestored()
{
    SampleWindow window;
    window.show();
    const QColor face = window.palette().color(QPalette::Window);
    ScriptedPrompt prompt;
    // The directory does not exist, so the PDF cannot be created and the print has to fail.
    prompt.printerAnswers.enqueue(PdfAnswer(pdf("no such directory/copy.pdf")));
    // Retry meets the same missing directory and brings up the second message; Abort then ends the
    // attempts.
    prompt.messageAnswers.enqueue(Retry);
    prompt.messageAnswers.enqueue(Abort);
    CommonDialog dialog;

    PrintHardCopy(window, dialog, {PrintBackground::White, {}});

    QCOMPARE(prompt.messages.size(), 2); // once, and again after Retry
    QCOMPARE(prompt.messages.first().buttons, MsgButtons::AbortRetryIgnore);
    QVERIFY2(prompt.messages.first().text.contains(pdf("no such directory/copy.pdf")),
             qPrintable(prompt.messages.first().text));
    // The print was to have a white background, so the colours have to be put back on the failing
    // path too, not just after a successful print.
    QCOMPARE(window.palette().color(QPalette::Window), face);
    QVERIFY(!window.testAttribute(Qt::WA_SetPalette));
}

// Widgets and printing need a full application object, unlike the command line tests.
QTEST_MAIN(tst_HardCopy)
#include "tst_HardCopy.moc"
