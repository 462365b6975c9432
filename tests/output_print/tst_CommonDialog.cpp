// The common dialog of the hard copy and the Ping dialog: the save dialog
// with its overwrite question, and the printer dialog's answers.
#include "analyzer/output/CommonDialog.h"
#include "support/ScriptedPrompt.h"
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace quilvo;
using quilvo::test::ScriptedPrompt;

// Each test creates its own ScriptedPrompt, which answers dialogs from its queues and records the
// requests. The directory and the two file names are renewed by init, so no data row sees files
// from another.
class tst_CommonDialog : public QObject {
    Q_OBJECT
private slots:
    void init();
    void saveRequest();
    void fileDialogFilters_data();
    void fileDialogFilters();
    void saveAnswers_data();
    void saveAnswers();
    void printer_data();
    void printer();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_existing;
    QString m_fresh;
};

// Assigning the new QTemporaryDir destroys the previous one, which deletes its files. Opening
// m_existing for writing creates it as an empty file, while m_fresh remains a name with no file
// behind it; the overwrite question depends on that difference.
void tst_CommonDialog::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_existing = m_dir->filePath(QStringLiteral("Pg127001.txt"));
    m_fresh = m_dir->filePath(QStringLiteral("new.txt"));
    QFile file(m_existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// No save answer is queued, so the call comes back unconfirmed. What matters here is the request
// that reached the prompt: the proposed path split into directory and name, and the filter string
// split into a list.
void tst_CommonDialog::saveRequest()
{
    ScriptedPrompt prompt;
    CommonDialog dialog;
    dialog.DialogFileName = m_dir->filePath(QStringLiteral("Pg19216801.txt"));
    dialog.DialogFilter = QStringLiteral("ﾃｷｽﾄ形式 (*.txt)|*.txt|全ての形式 (*.*)|*.*");
    dialog.DialogFilterIndex = 2;
    QVERIFY(!ShowCommonDialog(CommonDialogKind::Save, dialog));

    QCOMPARE(prompt.fileRequests.size(), 1);
    const OpenFileRequest &request = prompt.fileRequests.first();
    QCOMPARE(request.title, QStringLiteral("名前を付けて保存"));
    // Compared as QDir, so a different spelling of the same directory, such as a closing slash,
    // doesn't fail the test.
    QCOMPARE(QDir(request.directory), QDir(m_dir->path()));
    QCOMPARE(request.initialName, QStringLiteral("Pg19216801.txt"));
    QCOMPARE(request.filters, (QStringList{"ﾃｷｽﾄ形式 (*.txt)", "全ての形式 (*.*)"}));
    // DialogFilterIndex counts from 1 and selectedFilter from 0, so index 2 becomes 1, the second
    // filter.
    QCOMPARE(request.selectedFilter, 1);
    QVERIFY(prompt.messages.isEmpty());
}

// The filter string alternates descriptions and patterns, separated by bars. Each pair becomes one
// entry with its pattern in parentheses.
void tst_CommonDialog::fileDialogFilters_data()
{
    QTest::addColumn<QString>("dialogFilter");
    QTest::addColumn<QStringList>("filters");
    // A description that already shows its pattern is left alone, so (*.txt) doesn't appear twice.
    QTest::newRow("patterns in the descriptions")
        << "ﾃｷｽﾄ形式 (*.txt)|*.txt|全ての形式 (*.*)|*.*" << QStringList{"ﾃｷｽﾄ形式 (*.txt)", "全ての形式 (*.*)"};
    QTest::newRow("pattern added") << "ﾃｷｽﾄ|*.txt" << QStringList{"ﾃｷｽﾄ (*.txt)"};
    // Semicolons between patterns become blanks, the form Qt expects inside the parentheses.
    QTest::newRow("several patterns") << "ﾛｸﾞ|*.log;*.txt" << QStringList{"ﾛｸﾞ (*.log *.txt)"};
    // An odd number of parts leaves a description without a pattern; that entry is dropped and the
    // complete pairs before it are kept.
    QTest::newRow("lone description dropped") << "ﾃｷｽﾄ|*.txt|全て" << QStringList{"ﾃｷｽﾄ (*.txt)"};
}

void tst_CommonDialog::fileDialogFilters()
{
    QFETCH(QString, dialogFilter);
    QFETCH(QStringList, filters);
    QCOMPARE(FileDialogFilters(dialogFilter), filters);
}

void tst_CommonDialog::saveAnswers_data()
{
    // Names: "existing", "fresh" or "" (cancel); message answers to the overwrite question.
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QList<int>>("overwriteAnswers");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QString>("result"); // DialogFileName afterwards: "existing", "fresh" or "proposed"
    QTest::addColumn<int>("dialogs");

    QTest::newRow("new file") << QStringList{"fresh"} << QList<int>{} << true << "fresh" << 1;
    QTest::newRow("existing, overwrite") << QStringList{"existing"} << QList<int>{Yes} << true << "existing" << 1;
    // The first dialog returns the existing file, No to the overwrite opens a second dialog, and
    // its fresh name is accepted without a question. That makes two dialogs and one message.
    QTest::newRow("existing, No shows the dialog again")
        << QStringList{"existing", "fresh"} << QList<int>{No} << true << "fresh" << 2;
    QTest::newRow("existing, No, then cancel") << QStringList{"existing", ""} << QList<int>{No} << false << "proposed"
                                               << 2;
    // Cancel in the overwrite question ends the whole save, whereas No returns to the file dialog.
    // Hence one dialog here and two in the rows above.
    QTest::newRow("existing, Cancel") << QStringList{"existing"} << QList<int>{Cancel} << false << "proposed" << 1;
    QTest::newRow("cancelled") << QStringList{""} << QList<int>{} << false << "proposed" << 1;
}

void tst_CommonDialog::saveAnswers()
{
    QFETCH(QStringList, chosen);
    QFETCH(QList<int>, overwriteAnswers);
    QFETCH(bool, confirmed);
    QFETCH(QString, result);
    QFETCH(int, dialogs);

    // Data functions run before init has made the paths, so the rows use short keys that are
    // turned into real paths here. The empty key stays empty and stands for a cancelled dialog.
    const QHash<QString, QString> names{{"existing", m_existing}, {"fresh", m_fresh}, {"", ""}};
    ScriptedPrompt prompt;
    for (const QString &name : chosen)
        prompt.saveAnswers.enqueue(names.value(name));
    for (int answer : overwriteAnswers)
        prompt.messageAnswers.enqueue(answer);
    CommonDialog dialog;
    const QString proposed = m_dir->filePath(QStringLiteral("proposed.txt"));
    dialog.DialogFileName = proposed;

    QCOMPARE(ShowCommonDialog(CommonDialogKind::Save, dialog), confirmed);
    // DialogFileName changes only on confirmation. After a cancel at either dialog it still holds
    // the proposed path, even when an existing file had been chosen first.
    QCOMPARE(dialog.DialogFileName, result == QLatin1String("proposed") ? proposed : names.value(result));
    QCOMPARE(prompt.fileRequests.size(), dialogs);
    // One message for each queued answer also proves that a new file raises no question, as those
    // rows queue none.
    QCOMPARE(prompt.messages.size(), overwriteAnswers.size());
    for (const auto &message : prompt.messages) {
        QCOMPARE(message.title, QStringLiteral("ﾌｧｲﾙ確認"));
        QCOMPARE(message.text, m_existing + QStringLiteral("\r\nを上書きしますか？"));
        QCOMPARE(message.icon, MsgIcon::Question);
        QCOMPARE(message.buttons, MsgButtons::YesNoCancel);
    }
    QVERIFY(QFile::exists(m_existing)); // the dialog only chooses; nothing is written
}

void tst_CommonDialog::printer_data()
{
    QTest::addColumn<PrinterOutcome>("outcome");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QString>("errorTitle"); // empty: no message
    QTest::newRow("chosen") << PrinterOutcome::Chosen << true << "";
    QTest::newRow("cancelled") << PrinterOutcome::Cancelled << false << "";
    QTest::newRow("failed") << PrinterOutcome::Failed << false << "PRINTERｴﾗｰ";
}

void tst_CommonDialog::printer()
{
    QFETCH(PrinterOutcome, outcome);
    QFETCH(bool, confirmed);
    QFETCH(QString, errorTitle);

    ScriptedPrompt prompt;
    PrinterChoice chosen;
    chosen.printerName = QStringLiteral("Office");
    chosen.orientation = PageOrientation::Landscape;
    // The error text and code 28 go along with all three outcomes, so the test also shows that
    // they are ignored unless the outcome is Failed.
    prompt.printerAnswers.enqueue({outcome, chosen, QStringLiteral("ﾌﾟﾘﾝﾀがありません。"), 28});
    CommonDialog dialog;
    // A file name left from an earlier printer choice. It is passed on in the request, and a
    // confirmed choice without a file name clears it, while a cancel or an error leaves it in
    // place.
    dialog.Printer.outputFileName = QStringLiteral("/tmp/earlier.pdf");

    QCOMPARE(ShowCommonDialog(CommonDialogKind::Printer, dialog), confirmed);
    QCOMPARE(prompt.printerRequests.size(), 1);
    QCOMPARE(prompt.printerRequests.first().outputFileName, QStringLiteral("/tmp/earlier.pdf"));
    QCOMPARE(dialog.Printer.printerName, confirmed ? QStringLiteral("Office") : QString());
    QCOMPARE(dialog.Printer.outputFileName, confirmed ? QString() : QStringLiteral("/tmp/earlier.pdf"));
    if (errorTitle.isEmpty()) {
        QVERIFY(prompt.messages.isEmpty());
    } else {
        QCOMPARE(prompt.messages.size(), 1);
        QCOMPARE(prompt.messages.first().title, errorTitle);
        // The message joins the prompt's error text with the error code in parentheses.
        QCOMPARE(prompt.messages.first().text, QStringLiteral("ﾌﾟﾘﾝﾀがありません。(ｴﾗｰｺｰﾄﾞ28)"));
        QCOMPARE(prompt.messages.first().icon, MsgIcon::Stop);
    }
}

QTEST_GUILESS_MAIN(tst_CommonDialog)
#include "tst_CommonDialog.moc"
