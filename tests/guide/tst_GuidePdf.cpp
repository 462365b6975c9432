// The operation guide as the build makes it: every heading of its Markdown
// source is in the PDF's text, every picture the source shows is in the PDF,
// every page carries its number and nothing else at its foot, and no page but
// the last is nearly empty. The PDF is read with poppler's pdftotext, pdfimages
// and pdftoppm (scripts/setup.sh installs them).
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kPdf = QStringLiteral(QUILVO_GUIDE_PDF);
const QString kSource = QStringLiteral(QUILVO_GUIDE_SOURCE);

// Text without any white space: pdftotext breaks long lines and spaces
// Japanese text as the layout put it.
QString Squeezed(QString text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.remove(space);
}

struct Heading {
    int level;
    QString text;
};

QList<Heading> SourceHeadings(const QString &markdown)
{
    static const QRegularExpression heading(QStringLiteral("^(#{1,6})\\s+(.+?)\\s*#*\\s*$"));
    QList<Heading> headings;
    for (const QString &line : markdown.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = heading.match(line);
        if (match.hasMatch())
            headings.append({int(match.capturedLength(1)), match.captured(2)});
    }
    return headings;
}

QString Run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class TestGuidePdf : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void headings_data();
    void headings();
    void pictures();
    void pages();
    void noNearlyEmptyPage();
    void footHoldsOnlyPageNumber();

private:
    QString m_markdown;
    QStringList m_pages; // the text of each page, in order
};

void TestGuidePdf::initTestCase()
{
    QFile source(kSource);
    QVERIFY2(source.open(QIODevice::ReadOnly), qPrintable(kSource));
    m_markdown = QString::fromUtf8(source.readAll());
    QVERIFY2(QFile::exists(kPdf), qPrintable(kPdf + QStringLiteral(" was not built")));
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
             "pdftotext is missing: run scripts/setup.sh");
    const QString text = Run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), kPdf,
                                                            QStringLiteral("-")});
    QVERIFY2(!text.isEmpty(), "pdftotext read no text from the guide");
    m_pages = text.split(QLatin1Char('\f'));
    if (m_pages.last().trimmed().isEmpty())
        m_pages.removeLast();
}

void TestGuidePdf::headings_data()
{
    QTest::addColumn<QString>("heading");
    for (const Heading &heading : SourceHeadings(m_markdown))
        QTest::newRow(qPrintable(heading.text)) << heading.text;
}

void TestGuidePdf::headings()
{
    QFETCH(QString, heading);
    QVERIFY(Squeezed(m_pages.join(QString())).contains(Squeezed(heading)));
}

void TestGuidePdf::pictures()
{
    static const QRegularExpression picture(QStringLiteral("!\\[[^\\]]*\\]\\(([^)]+)\\)"));
    const qsizetype shown = m_markdown.count(picture);
    QVERIFY(shown > 0);
    // pdfimages -list: two heading lines, then one line per image (and one per
    // transparency mask, of type "smask").
    const QString list = Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), kPdf});
    qsizetype images = 0;
    for (const QString &line : list.split(QLatin1Char('\n')).mid(2)) {
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        if (fields.size() > 2 && fields[2] == QLatin1String("image"))
            ++images;
    }
    QCOMPARE(images, shown);
}

void TestGuidePdf::pages()
{
    const int count = int(m_pages.size());
    for (int page = 1; page <= count; ++page) {
        const QString number = QStringLiteral("%1/%2").arg(page).arg(count);
        QVERIFY2(Squeezed(m_pages[page - 1]).contains(number), qPrintable(QStringLiteral("page number ") + number));
    }
}

// Each page drawn small in grey: the lowest row with ink above the page
// number shows how far down the page is used. A chapter's last lines alone
// on a page, or a short chapter on a page of its own, leave most of it white.
void TestGuidePdf::noNearlyEmptyPage()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-gray"),
                                              kPdf, dir.filePath(QStringLiteral("page"))});
    QVERIFY(render.waitForFinished(60000) && render.exitCode() == 0);
    QStringList files = QDir(dir.path()).entryList({QStringLiteral("page*.pgm")}, QDir::Files, QDir::Name);
    QCOMPARE(files.size(), m_pages.size());
    files.removeLast(); // the last page may end anywhere
    for (const QString &name : files) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Binary PGM: "P5", width, height, 255, then one byte per pixel.
        const QList<QByteArray> head = file.read(64).simplified().split(' ');
        QVERIFY(head.size() >= 4 && head[0] == "P5");
        const int width = head[1].toInt(), height = head[2].toInt();
        const QByteArray pixels = [&file, width, height] {
            file.seek(file.size() - qint64(width) * height);
            return file.readAll();
        }();
        // The page number stands in the lowest eighth of the page.
        int lowest = 0;
        for (int row = 0; row < height * 7 / 8; ++row) {
            for (int column = 0; column < width; ++column) {
                if (uchar(pixels[row * width + column]) < 200)
                    lowest = row;
            }
        }
        QVERIFY2(lowest > height * 2 / 5, qPrintable(name + QStringLiteral(" is used down to row %1 of %2")
                                                                   .arg(lowest).arg(height)));
    }
}

// Where every word stands (pdftotext -bbox): nothing but the page number
// reaches down to the page number. A line of the next page drawn at a page's
// foot, even cut to a thin strip, is a word there.
void TestGuidePdf::footHoldsOnlyPageNumber()
{
    const QString boxes = Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), kPdf, QStringLiteral("-")});
    static const QRegularExpression pageElement(QStringLiteral("<page [^>]*>(.*?)</page>"),
                                                QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression wordElement(
        QStringLiteral("<word xMin=\"[^\"]*\" yMin=\"([^\"]*)\" xMax=\"[^\"]*\" yMax=\"([^\"]*)\">([^<]*)</word>"));
    int page = 0;
    for (const QRegularExpressionMatch &pageMatch : pageElement.globalMatch(boxes)) {
        ++page;
        struct Word {
            qreal top, bottom;
            QString text;
        };
        QList<Word> words;
        for (const QRegularExpressionMatch &word : wordElement.globalMatch(pageMatch.captured(1)))
            words.append({word.captured(1).toDouble(), word.captured(2).toDouble(), word.captured(3)});
        QVERIFY2(words.size() >= 3, qPrintable(QStringLiteral("page %1 has no words").arg(page)));
        // The page number is the last three words: "N", "/", "total".
        const qreal numberTop = words[words.size() - 3].top;
        QCOMPARE(words[words.size() - 3].text, QString::number(page));
        for (qsizetype index = 0; index + 3 < words.size(); ++index) {
            QVERIFY2(words[index].bottom < numberTop,
                     qPrintable(QStringLiteral("page %1: \"%2\" at the page number's height")
                                    .arg(page)
                                    .arg(words[index].text)));
        }
    }
    QCOMPARE(page, int(m_pages.size()));
}

QTEST_GUILESS_MAIN(TestGuidePdf)
#include "tst_GuidePdf.moc"
