#pragma once
// The guide's Markdown made into a QTextDocument for printing: every picture
// it names loaded from the picture folder and scaled down to fit a page,
// pictures on lines of their own centred, headings in colour with space
// above them, tables with thin rules and room in their cells.
#include <QSizeF>
#include <QString>
#include <optional>

class QTextDocument;

namespace quilvo::guide {

// Fills document from markdown. page: the text area of the pages it will be
// laid out on, in the units of that device; dpi: the device's.
// Returns an error text, empty on success.
QString BuildGuideDocument(QTextDocument &document, const QString &markdown, const QString &imageDir,
                           const QSizeF &page, qreal dpi);

// In a document laid out in pages: the block number of the first heading
// that should start a new page and does not yet: one left at the foot of a
// page while its text starts the next, or a chapter's (level 2) with little
// of its page left. Each break moves what follows, so the caller breaks
// before this one, lays the document out anew and asks again.
std::optional<int> FirstHeadingToBreak(const QTextDocument &document);

// Makes the block blockNumber start a new page (before the document is laid out).
void BreakBefore(QTextDocument &document, int blockNumber);

} // namespace quilvo::guide
