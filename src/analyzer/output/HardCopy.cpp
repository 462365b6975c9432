#include "analyzer/output/HardCopy.h"
#include "analyzer/browse/LogListModel.h"
#include "analyzer/browse/frmDataGrid.h"
#include "analyzer/browse/BrowseContext.h"
#include "analyzer/output/CommonDialog.h"
#include "analyzer/output/HardCopyLook.h"
#include "common/ErrorReport.h"
#include "common/gui/PrinterSetup.h"
#include <QCoreApplication>
#include <QPainter>
#include <QPicture>
#include <QPixmap>
#include <QPrinter>
#include <QWidget>
#include <algorithm>

namespace quilvo {
namespace {

// The resolution QPicture plays back from.
constexpr int kPictureDpi = 96;

QPicture Recorded(QWidget &window)
{
    // The layouts follow a size change of the print before the window is drawn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // A server's list reads the rows the print shows before they are drawn:
    // a first drawing asks for them.
    if (auto *list = qobject_cast<frmDataGrid *>(&window); list && list->server()) {
        QPixmap probe(window.size());
        window.render(&probe);
        list->model()->readWanted();
    }
    QPicture picture;
    QPainter painter(&picture);
    window.render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return picture;
}

// The target the error report names: the PDF file, or the printer.
QString PrintTarget(const PrinterChoice &choice)
{
    return choice.outputFileName.isEmpty() ? choice.printerName : choice.outputFileName;
}

// One page: the picture at the size the window has on the screen, or smaller
// to fit the page. Playing a picture scales it from 96 dpi to the printer's
// resolution; the window's own dpi and the fit are applied on top.
void PrintPage(const QPicture &picture, const QSize &windowSize, int windowDpi, const PrinterChoice &choice,
               const QString &title)
{
    QPrinter printer(QPrinter::HighResolution);
    ApplyPrinterChoice(printer, choice);
    printer.setDocName(title);
    QPainter painter;
    if (!painter.begin(&printer))
        throw StepError(QStringLiteral("印刷を開始できません。") + PrintTarget(choice), file_error::kDeviceIo);
    const double playScale = printer.logicalDpiX() / double(kPictureDpi);
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    double scale = double(kPictureDpi) / windowDpi;
    if (!windowSize.isEmpty()) {
        scale = std::min({scale, page.width() / (windowSize.width() * playScale),
                          page.height() / (windowSize.height() * playScale)});
    }
    painter.scale(scale, scale);
    painter.drawPicture(0, 0, picture);
    if (!painter.end())
        throw StepError(QStringLiteral("印刷できませんでした。") + PrintTarget(choice), file_error::kDeviceIo);
}

} // namespace

HardCopyOptions HardCopyOptionsOf(const BrowseContext &context)
{
    return {context.settings.prnBackC == 1 ? PrintBackground::White : PrintBackground::AsOnScreen,
            context.view.ScreenMetrics};
}

void PrintHardCopy(QWidget &window, CommonDialog &dialog, const HardCopyOptions &options)
{
    if (!ShowCommonDialog(CommonDialogKind::Printer, dialog))
        return;
    const HardCopyLook look(window, options);
    RunStep([&] {
        PrintPage(Recorded(window), window.size(), window.logicalDpiX(), dialog.Printer, window.windowTitle());
    });
}

} // namespace quilvo
