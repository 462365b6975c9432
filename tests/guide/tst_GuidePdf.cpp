// The operation guide as the build makes it: every heading of its Markdown
// source is in the PDF's text, every picture the source shows is in the PDF,
// each chapter starts a page and every page carries its number. The PDF is
// read with poppler's pdftotext and pdfimages (scripts/setup.sh installs them).
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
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
    const QList<Heading> headings = SourceHeadings(m_markdown);
    const auto chapters = std::count_if(headings.begin(), headings.end(), [](const Heading &h) { return h.level == 2; });
    const int count = int(m_pages.size());
    QVERIFY2(count >= chapters, "each chapter starts a page of its own");
    for (int page = 1; page <= count; ++page) {
        const QString number = QStringLiteral("%1/%2").arg(page).arg(count);
        QVERIFY2(Squeezed(m_pages[page - 1]).contains(number), qPrintable(QStringLiteral("page number ") + number));
    }
}

QTEST_GUILESS_MAIN(TestGuidePdf)
#include "tst_GuidePdf.moc"
