#pragma once
// The operation guide as a PDF file: its Markdown source laid out with
// QTextDocument on A4 pages of a QPdfWriter, the pictures scaled to fit the
// page, headings set off, a page number at the foot of every page.
#include <QString>

namespace quilvo::guide {

struct GuideSource {
    QString markdownPath; // UTF-8 Markdown
    QString imageDir;     // where the pictures the Markdown names are
    QString fontFamily;   // the body text's font
};

// Writes the PDF to pdfPath (replaced only when complete). Returns an error
// text, empty on success; a picture the Markdown names but imageDir lacks is
// an error, so the guide never shows a stale or missing picture silently.
QString WriteGuidePdf(const GuideSource &source, const QString &pdfPath);

} // namespace quilvo::guide
