#include "guide/GuidePdf.h"
#include "guide/GuideDocument.h"
#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QList>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <memory>

namespace quilvo::guide {
namespace {

constexpr int kResolution = 300; // dpi of the page coordinates; text and pictures stay sharp at any
const QMarginsF kMarginsMm(20, 18, 20, 14);
constexpr qreal kBodyPoints = 10;
constexpr qreal kFooterPoints = 8;
// The foot of the page that holds the page number, in points.
constexpr qreal kFooterHeightPoints = 24;

qreal PointsToDevice(qreal points)
{
    return points * kResolution / 72;
}

void PaintPages(QPainter &painter, QPdfWriter &writer, QTextDocument &document, const QFont &footerFont)
{
    const QSizeF page = document.pageSize();
    const int pages = document.pageCount();
    const QRectF footer(0, page.height(), page.width(), PointsToDevice(kFooterHeightPoints));
    for (int index = 0; index < pages; ++index) {
        if (index > 0)
            writer.newPage();
        const QRectF view(0, index * page.height(), page.width(), page.height());
        painter.save();
        painter.translate(0, -view.top());
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        // The next page's first line starts right on this page's lower edge,
        // and its Japanese glyphs rise above their line: left in the clip, it
        // would show as a strip at this page's foot.
        context.clip = view.adjusted(0, 0, 0, -1);
        context.palette.setColor(QPalette::Text, Qt::black);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
        painter.setFont(footerFont);
        painter.drawText(footer, Qt::AlignCenter, QStringLiteral("%1 / %2").arg(index + 1).arg(pages));
    }
}

// The guide laid out on the writer's pages, each heading on the page of its
// text, chapters on new pages where little of a page is left. A document is
// filled completely before it is laid out, and laid out anew from its source
// when a heading has to move: a document changed after its layout in pages
// was found to lose pictures.
QString LayOut(std::unique_ptr<QTextDocument> &document, const QString &markdown, const GuideSource &source,
               QPdfWriter &writer)
{
    const QSizeF page(writer.width(), writer.height() - PointsToDevice(kFooterHeightPoints));
    QFont body(source.fontFamily);
    body.setPointSizeF(kBodyPoints);
    QList<int> breaks;
    for (;;) {
        document = std::make_unique<QTextDocument>();
        const QString error = BuildGuideDocument(*document, markdown, source.imageDir, page, kResolution);
        if (!error.isEmpty())
            return error;
        for (int block : breaks)
            BreakBefore(*document, block);
        document->setDocumentMargin(0);
        document->setDefaultFont(body);
        document->documentLayout()->setPaintDevice(&writer);
        document->setPageSize(page);
        const std::optional<int> next = FirstHeadingToBreak(*document);
        if (!next || breaks.contains(*next))
            return {};
        breaks.append(*next);
    }
}

} // namespace

QString WriteGuidePdf(const GuideSource &source, const QString &pdfPath)
{
    QFile markdown(source.markdownPath);
    if (!markdown.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1: %2").arg(source.markdownPath, markdown.errorString());
    const QString text = QString::fromUtf8(markdown.readAll());

    QSaveFile out(pdfPath);
    if (!out.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write %1: %2").arg(pdfPath, out.errorString());
    QPdfWriter writer(&out);
    writer.setResolution(kResolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, kMarginsMm,
                                     QPageLayout::Millimeter));
    writer.setTitle(QStringLiteral("Quilvo(NCSA) 操作ガイド"));
    writer.setCreator(QStringLiteral("quilvo-guide-pdf"));

    std::unique_ptr<QTextDocument> document;
    const QString error = LayOut(document, text, source, writer);
    if (!error.isEmpty())
        return error;

    QPainter painter;
    if (!painter.begin(&writer))
        return QStringLiteral("cannot paint on %1").arg(pdfPath);
    QFont footer(source.fontFamily);
    footer.setPointSizeF(kFooterPoints);
    PaintPages(painter, writer, *document, footer);
    painter.end();
    if (!out.commit())
        return QStringLiteral("cannot write %1: %2").arg(pdfPath, out.errorString());
    return {};
}

} // namespace quilvo::guide
