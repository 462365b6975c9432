#include "guide/GuideDocument.h"
#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>
#include <cmath>

namespace quilvo::guide {
namespace {

// Picture sizes in a text document are in 1/96 inch, scaled to the device.
constexpr qreal kImageDpi = 96;
// A picture never takes more of the page's height than this, so that its
// caption or the text that introduces it fits on the same page.
constexpr qreal kMostOfPageHeight = 0.8;
// A chapter starts on the page the one before it ends on when at least this
// part of the page is left; else on a new page. So no page is left nearly
// empty by a chapter's last few lines, and no chapter starts at a page's foot.
constexpr qreal kChapterRoom = 0.4;
const QColor kHeadingColour(0x1f, 0x3a, 0x6e);
const QColor kRuleColour(0x99, 0x99, 0x99);
const QColor kTableHeadColour(0xe8, 0xee, 0xf6);

struct ImageSpot {
    int position;
    QTextImageFormat format;
};

// The spots are copied into a list first, so that no block or fragment iterator is in use when
// PlacePictures changes character formats.
QList<ImageSpot> ImageSpots(const QTextDocument &document)
{
    QList<ImageSpot> spots;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isImageFormat())
                spots.append({fragment.position(), fragment.charFormat().toImageFormat()});
        }
    }
    return spots;
}

// Qt keeps an inline picture in the text as one object replacement character, so a block with a
// caption or a second picture does not match.
bool OnlyPicture(const QTextBlock &block)
{
    return block.text().trimmed() == QString(QChar::ObjectReplacementCharacter);
}

QString PlacePictures(QTextDocument &document, const QString &imageDir, const QSizeF &page, qreal dpi)
{
    // Converts the page from device units to the 1/96 inch of picture sizes. At 300 dpi, a page of
    // 2100 by 3000 units gives 672 by 960, and the height limit becomes 768.
    const QSizeF most(page.width() * kImageDpi / dpi, page.height() * kImageDpi / dpi * kMostOfPageHeight);
    for (ImageSpot &spot : ImageSpots(document)) {
        const QString name = spot.format.name();
        const QImage picture(QDir(imageDir).filePath(name));
        if (picture.isNull())
            return QStringLiteral("picture %1 not found in %2").arg(name, imageDir);
        // A pixmap: the layout asks for the picture at every pass, and an
        // image resource would be converted into a pixmap each time.
        document.addResource(QTextDocument::ImageResource, QUrl(name), QPixmap::fromImage(picture));
        // The 1.0 keeps small pictures from being enlarged. With a limit of 672 by 768, a 960 by
        // 640 picture gets min(1, 0.7, 1.2) = 0.7 and becomes 672 by 448.
        const qreal scale = std::min({1.0, most.width() / picture.width(), most.height() / picture.height()});
        spot.format.setWidth(picture.width() * scale);
        spot.format.setHeight(picture.height() * scale);
        QTextCursor cursor(&document);
        cursor.setPosition(spot.position);
        // A picture takes one character position and only its format is changed, so the positions
        // collected for later pictures stay valid.
        cursor.setPosition(spot.position + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(spot.format);
        if (OnlyPicture(cursor.block())) {
            QTextBlockFormat centred = cursor.blockFormat();
            centred.setAlignment(Qt::AlignHCenter);
            cursor.setBlockFormat(centred);
        }
    }
    return {};
}

void SetOffHeadings(QTextDocument &document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level == 0)
            continue;
        QTextCursor cursor(block);
        QTextBlockFormat format = block.blockFormat();
        format.setTopMargin(level <= 2 ? 18 : 10);
        format.setBottomMargin(6);
        cursor.setBlockFormat(format);
        cursor.select(QTextCursor::BlockUnderCursor);
        QTextCharFormat colour;
        colour.setForeground(kHeadingColour);
        cursor.mergeCharFormat(colour);
    }
}

void SetOffTables(QTextDocument &document)
{
    // These are the direct children of the root frame; a table nested inside another table's cell
    // is not reached.
    for (QTextFrame *frame : document.rootFrame()->childFrames()) {
        auto *table = qobject_cast<QTextTable *>(frame);
        if (!table)
            continue;
        QTextTableFormat format = table->format();
        format.setBorder(0.5);
        format.setBorderBrush(kRuleColour);
        format.setBorderCollapse(true);
        format.setCellPadding(3);
        format.setCellSpacing(0);
        format.setHeaderRowCount(1);
        table->setFormat(format);
        for (int column = 0; column < table->columns(); ++column) {
            QTextTableCell head = table->cellAt(0, column);
            QTextCharFormat shade = head.format();
            shade.setBackground(kTableHeadColour);
            head.setFormat(shade);
        }
    }
}

// Top and bottom of a block's laid-out lines in document coordinates.
std::pair<qreal, qreal> LineSpan(const QTextBlock &block)
{
    const QTextDocument &document = *block.document();
    const qreal top = document.documentLayout()->blockBoundingRect(block).top();
    const QTextLayout &layout = *block.layout();
    // A block without lines has nothing to measure, so its top serves as both ends. Otherwise line
    // positions are relative to the block and need its top added.
    if (layout.lineCount() == 0)
        return {top, top};
    const QTextLine last = layout.lineAt(layout.lineCount() - 1);
    return {top + layout.lineAt(0).y(), top + last.y() + last.height()};
}

} // namespace

std::optional<int> FirstHeadingToBreak(const QTextDocument &document)
{
    document.pageCount(); // the whole document laid out before anything is measured
    const qreal pageHeight = document.pageSize().height();
    bool firstChapter = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level == 0)
            continue;
        const bool laterChapter = level == 2 && !std::exchange(firstChapter, false);
        if (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            continue; // it starts a page already
        const auto [top, bottom] = LineSpan(block);
        const QTextBlock next = block.next();
        const bool stranded = next.isValid() && int(bottom / pageHeight) != int(LineSpan(next).first / pageHeight);
        const qreal room = pageHeight - std::fmod(top, pageHeight);
        if (stranded || (laterChapter && room < kChapterRoom * pageHeight))
            return block.blockNumber();
    }
    return std::nullopt;
}

void BreakBefore(QTextDocument &document, int blockNumber)
{
    const QTextBlock block = document.findBlockByNumber(blockNumber);
    QTextBlockFormat format = block.blockFormat();
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    QTextCursor(block).setBlockFormat(format);
}

QString BuildGuideDocument(QTextDocument &document, const QString &markdown, const QString &imageDir,
                           const QSizeF &page, qreal dpi)
{
    document.setMarkdown(markdown);
    if (document.isEmpty())
        return QStringLiteral("the guide's source is empty");
    SetOffHeadings(document);
    SetOffTables(document);
    return PlacePictures(document, imageDir, page, dpi);
}

} // namespace quilvo::guide
