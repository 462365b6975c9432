#pragma once
// The guide's Markdown made into a QTextDocument for printing: every picture
// it names loaded from the picture folder and scaled down to fit a page,
// pictures on lines of their own centred, headings in colour with space
// above them and each chapter (level 2) starting a new page, tables with
// thin rules and room in their cells.
#include <QList>
#include <QSizeF>
#include <QString>

class QTextDocument;

namespace quilvo::guide {

// Fills document from markdown. page: the text area of the pages it will be
// laid out on, in the units of that device; dpi: the device's.
// Returns an error text, empty on success.
QString BuildGuideDocument(QTextDocument &document, const QString &markdown, const QString &imageDir,
                           const QSizeF &page, qreal dpi);

// In a document laid out in pages: the block numbers of the first heading
// of each chapter that is left at the foot of a page while its text starts
// the next. Chapters start pages of their own, so moving one chapter's
// heading moves nothing in another.
QList<int> StrandedHeadings(const QTextDocument &document);

// Makes the block blockNumber start a new page (before the document is laid out).
void BreakBefore(QTextDocument &document, int blockNumber);

} // namespace quilvo::guide
