/*
 * Carries the same settings in both directions, so a choice read from one printer can be applied
 * to another. The output file name decides the kind of output: filled means PDF, empty means a
 * native printer.
 */
#include "common/gui/PrinterSetup.h"
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

namespace quilvo {

void ApplyPrinterChoice(QPrinter &printer, const PrinterChoice &choice)
{
    if (choice.outputFileName.isEmpty()) {
        printer.setOutputFormat(QPrinter::NativeFormat);
        // With an empty name the printer object keeps the printer it already has.
        if (!choice.printerName.isEmpty())
            printer.setPrinterName(choice.printerName);
    } else {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(choice.outputFileName);
    }
    printer.setPageOrientation(choice.orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                                                : QPageLayout::Portrait);
    printer.setColorMode(choice.colour == PrintColour::GreyScale ? QPrinter::GrayScale : QPrinter::Color);
    // An empty size leaves the current page size; A4, for example, comes as 595 x 842 points.
    if (!choice.pageSizePoints.isEmpty())
        printer.setPageSize(QPageSize(choice.pageSizePoints, QPageSize::Point));
    printer.setCopyCount(choice.copies);
}

PrinterChoice PrinterChoiceOf(const QPrinter &printer)
{
    PrinterChoice choice;
    // At most one of the two names is filled, and ApplyPrinterChoice branches on that.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        choice.outputFileName = printer.outputFileName();
    else
        choice.printerName = printer.printerName();
    const QPageLayout layout = printer.pageLayout();
    choice.orientation =
        layout.orientation() == QPageLayout::Landscape ? PageOrientation::Landscape : PageOrientation::Portrait;
    choice.colour = printer.colorMode() == QPrinter::GrayScale ? PrintColour::GreyScale : PrintColour::Colour;
    choice.pageSizePoints = layout.pageSize().size(QPageSize::Point);
    choice.copies = printer.copyCount();
    return choice;
}

} // namespace quilvo
