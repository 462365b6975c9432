// The message box behind ShowMsg: its icon, its buttons in order and the result of each.
#include "common/BusyPointer.h"
#include "common/General.h"
#include "common/gui/ApplicationLook.h"
#include "common/gui/GuiPrompt.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>
#include <optional>

using namespace quilvo;

// ShowMsg blocks until its box is answered, so the tests queue a zero timer first and then call
// it. The timer's callback runs inside the box's own event loop, where it notes what the box shows
// and clicks a button. Only then does the call return, and the test compares the result and the
// notes. A callback queued after the call would come too late to answer it.
class TestGuiPrompt : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Only the pointer is handed over. m_prompt is a member, so it lives through all the
        // tests, and cleanupTestCase takes the pointer back before the object goes.
        installPrompt(&m_prompt);
        // The program's own font, as its start-up sets it.
        ApplyUiFont();
    }
    void cleanupTestCase() { installPrompt(nullptr); }
    void showMsg_data();
    void showMsg();
    void escapeNeedsACancelButton_data();
    void escapeNeedsACancelButton();
    void noCharacterWrapsAlone_data();
    void noCharacterWrapsAlone();
    void errorReportKeepsTheBusyPointer();
    void boxOpensOverItsOwner_data();
    void boxOpensOverItsOwner();

private:
    GuiPrompt m_prompt;
};

namespace {

// Values copied out of the box while it is open, for comparison after ShowMsg has returned. The
// timer writes into the test's local through a reference, so that local must outlive the call.
struct SeenBox {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool stillOpenAfterEscape = false;
    // Empty when no override pointer was set, which is different from an override that shows the
    // arrow.
    std::optional<Qt::CursorShape> pointer; // the override pointer while the box was up
    QWidget *owner = nullptr;
    QPoint centre;
};

// Once the box is up: note what it shows, optionally press Esc, then click the button at index.
void AnswerNextBox(QObject *context, SeenBox &seen, int index, bool pressEscapeFirst)
{
    // The context object ties the callback to the test object's lifetime and thread. It cannot run
    // before an event loop does, normally the one the modal box starts.
    QTimer::singleShot(0, context, [&seen, index, pressEscapeFirst, context] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // No message box is active yet, so a new timer is queued and this callback ends. The calls
        // do not nest, and there is no limit on the number of tries.
        if (!box) {
            AnswerNextBox(context, seen, index, pressEscapeFirst);
            return;
        }
        seen.icon = box->icon();
        seen.owner = box->parentWidget();
        seen.centre = box->frameGeometry().center();
        if (const QCursor *cursor = QApplication::overrideCursor())
            seen.pointer = cursor->shape();
        QList<QAbstractButton *> buttons = box->buttons();
        // The list from the box need not follow the order on screen. Sorting by x makes index 0
        // the leftmost button, both for the recorded texts and for the click.
        std::sort(buttons.begin(), buttons.end(),
                  [](QAbstractButton *a, QAbstractButton *b) { return a->x() < b->x(); });
        for (const QAbstractButton *button : buttons)
            seen.buttons.append(button->text());
        if (pressEscapeFirst) {
            // The key is handled before keyClick returns. The box can still be read afterwards,
            // because its event loop cannot return to ShowMsg while this callback is running.
            QTest::keyClick(box, Qt::Key_Escape);
            seen.stillOpenAfterEscape = box->isVisible();
            // A box closed by Esc already has its result, so a click now would confuse the test.
            // One that stayed open must still be clicked below, or ShowMsg would never return.
            if (!seen.stillOpenAfterEscape)
                return;
        }
        buttons.at(index)->click();
    });
}

} // namespace

void TestGuiPrompt::showMsg_data()
{
    // The click column counts buttons from the left, starting at 0, and result is what ShowMsg
    // must return for that click.
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("click");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("result");
    QTest::newRow("10 stop OK") << 10 << 0 << int(QMessageBox::Critical) << QStringList{"OK"} << int(Ok);
    QTest::newRow("21 question Cancel") << 21 << 1 << int(QMessageBox::Question) << QStringList{"OK", "キャンセル"}
                                        << int(Cancel);
    // The expected texts include the ampersand, since a button's text() returns the shortcut
    // marker along with the words.
    QTest::newRow("24 question No") << 24 << 1 << int(QMessageBox::Question) << QStringList{"はい(&Y)", "いいえ(&N)"}
                                    << int(No);
    // This row and the next share code 32 and differ in the click alone: index 1 must give Retry
    // and index 2 Ignore.
    QTest::newRow("32 exclamation Retry")
        << 32 << 1 << int(QMessageBox::Warning) << QStringList{"中止(&A)", "再試行(&R)", "無視(&I)"} << int(Retry);
    QTest::newRow("32 exclamation Ignore")
        << 32 << 2 << int(QMessageBox::Warning) << QStringList{"中止(&A)", "再試行(&R)", "無視(&I)"} << int(Ignore);
    QTest::newRow("23 Yes No Cancel: No")
        << 23 << 1 << int(QMessageBox::Question) << QStringList{"はい(&Y)", "いいえ(&N)", "キャンセル"} << int(No);
    QTest::newRow("40 information") << 40 << 0 << int(QMessageBox::Information) << QStringList{"OK"} << int(Ok);
    QTest::newRow("62 plain OK") << 62 << 0 << int(QMessageBox::NoIcon) << QStringList{"OK"} << int(Ok);
}

// The error report shows the arrow while it asks; the hourglass returns for
// the retried step and goes with its owner's scope.
void TestGuiPrompt::errorReportKeepsTheBusyPointer()
{
    SeenBox seen;
    // Index 1 picks the second button from the left. It is queued before the busy pointer is set,
    // but runs only once the report's box is up.
    AnswerNextBox(this, seen, 1, false);
    {
        const BusyPointer busy;
        ReportError(QStringLiteral("ファイルが見つかりません。"));
        // Tested first because the next line dereferences it; a failed QVERIFY leaves the
        // function.
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    QCOMPARE(seen.pointer, std::optional<Qt::CursorShape>(Qt::ArrowCursor));
    QVERIFY(!QApplication::overrideCursor());
}

// A box belongs to a window, so it opens over it and gets no task bar entry
// of its own: also after a progress window has closed and left no window
// active (出力完了 after a CSV export).
void TestGuiPrompt::boxOpensOverItsOwner_data()
{
    QTest::addColumn<QString>("before");
    QTest::newRow("the main window active") << "";
    QTest::newRow("a progress window just closed") << "progress";
    QTest::newRow("a modal dialog open") << "modal";
}

void TestGuiPrompt::boxOpensOverItsOwner()
{
    QFETCH(QString, before);
    // Declared before its child dialog, so it is destroyed after it. The other way round, the
    // window would delete a child that lives on the stack.
    QMainWindow main;
    main.setGeometry(300, 200, 700, 500);
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QDialog other(&main);
    // Spans x 50 to 249 and y 40 to 139, clear of the main window that starts at 300, 200. A box
    // centred over one therefore cannot pass for a box over the other.
    other.setGeometry(50, 40, 200, 100);
    QWidget *expected = &main;
    if (!before.isEmpty()) {
        other.setModal(before == QLatin1String("modal"));
        other.show();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // Hidden right before the message, with no wait for the main window to become active
        // again, as that gap is the case under test.
        if (before == QLatin1String("progress"))
            other.hide();
        else
            expected = &other;
    }
    SeenBox seen;
    AnswerNextBox(this, seen, 0, false);
    ShowMsg(QStringLiteral("出力完了"), QStringLiteral("本文"), 64);
    QCOMPARE(seen.owner, expected);
    QVERIFY(expected->frameGeometry().contains(seen.centre));
}

void TestGuiPrompt::showMsg()
{
    QFETCH(int, code);
    QFETCH(int, click);
    QFETCH(int, icon);
    QFETCH(QStringList, buttons);
    QFETCH(int, result);
    SeenBox seen;
    // Must come before ShowMsg, which does not return until this has clicked.
    AnswerNextBox(this, seen, click, false);
    QCOMPARE(ShowMsg(QStringLiteral("題"), QStringLiteral("本文"), code), result);
    QCOMPARE(int(seen.icon), icon);
    QCOMPARE(seen.buttons, buttons);
}

void TestGuiPrompt::escapeNeedsACancelButton_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("result");
    QTest::newRow("OK alone closes as OK") << 0 << true << int(Ok);
    QTest::newRow("OK Cancel closes as Cancel") << 1 << true << int(Cancel);
    // Where Esc does not close the box, the leftmost button is clicked instead, so the result is
    // Abort here and Yes in the next row.
    QTest::newRow("Abort Retry Ignore needs a choice") << 2 << false << int(Abort);
    QTest::newRow("Yes No needs a choice") << 4 << false << int(Yes);
}

void TestGuiPrompt::escapeNeedsACancelButton()
{
    QFETCH(int, code);
    QFETCH(bool, closes);
    QFETCH(int, result);
    SeenBox seen;
    AnswerNextBox(this, seen, 0, true);
    QCOMPARE(ShowMsg(QStringLiteral("題"), QStringLiteral("本文"), code), result);
    QCOMPARE(!seen.stillOpenAfterEscape, closes);
}

void TestGuiPrompt::noCharacterWrapsAlone_data()
{
    QTest::addColumn<QString>("text");
    // True when the text must be shown with no added line break; false when at least one must be
    // added.
    QTest::addColumn<bool>("oneLinePerParagraph");
    const QString sentence = QStringLiteral("上記ﾌｧｲﾙはIISのﾛｸﾞﾌｧｲﾙではありません。");
    QTest::newRow("short") << QStringLiteral("Log読込を中止しますか？") << true;
    // Just wider than a message box keeps by itself: Qt would wrap the last character or two.
    QTest::newRow("just over the box's own width")
        << QStringLiteral("現在作業中のデータを閉じます。この操作はよろしければ続行してください。") << true;
    QTest::newRow("two lines' worth") << QStringLiteral("現在作業中のﾃﾞｰﾀを閉じます。") + sentence + sentence << false;
    QTest::newRow("path, then a long question")
        << QStringLiteral("/var/log/httpd/access_log.2024-01-01\r\n") + sentence +
               QStringLiteral("処理を中断する場合は「はい」、継続する場合は「いいえ」を選択してください。") + sentence +
               sentence
        << false;
    QTest::newRow("technical detail in Latin words")
        << QStringLiteral("ディスクに十分な空き領域がありません。\n(cannot store row 40898 of /tmp/quilvo/work.mdb: "
                          "database or disk is full; the table WWW keeps the rows committed so far)")
        << false;
}

void TestGuiPrompt::noCharacterWrapsAlone()
{
    QFETCH(QString, text);
    QFETCH(bool, oneLinePerParagraph);
    QStringList problems;
    QString shown;
    // Captures the locals by reference, which is sound because ShowMsg below blocks until the box
    // closes.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // This is the object name Qt itself gives the label that holds a message box's text.
        const auto *label = box ? box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")) : nullptr;
        if (!label) {
            problems.append(QStringLiteral("no message box label"));
            if (box)
                box->done(0);
            return;
        }
        shown = label->text();
        const int width = label->contentsRect().width();
        // The breaks in the shown text are the prompt's own plus those given, so each piece should
        // fit on one line.
        for (const QString &paragraph : shown.split(QLatin1Char('\n'))) {
            // Lay the line out as the label does: it must stay one line, whole.
            QTextLayout layout(paragraph, label->font(), const_cast<QLabel *>(label));
            QTextOption option;
            option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            int lines = 0;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                ++lines;
            }
            layout.endLayout();
            // Both tests are needed. With word wrap a piece that is too long makes a second line;
            // without it the piece stays one line but is wider than the label.
            if (lines != 1 || layout.boundingRect().width() > width)
                problems.append(QStringLiteral("wrapped or cut by the label: %1").arg(paragraph));
            // An empty piece fails here too, so the texts in the table must not contain blank
            // lines.
            if (paragraph.size() < 2)
                problems.append(QStringLiteral("a line of one character: %1").arg(paragraph));
        }
        box->buttons().first()->click();
    });
    ShowMsg(QStringLiteral("題"), text, 0);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    QString unbroken = text;
    unbroken.remove(QLatin1Char('\r'));
    // Unbroken texts must come through unchanged. The others need more newlines than they were
    // given: the path row has one, so at least two must be shown.
    if (oneLinePerParagraph)
        QCOMPARE(shown, unbroken);
    else
        QVERIFY2(shown.count(QLatin1Char('\n')) > unbroken.count(QLatin1Char('\n')), qPrintable(shown));
}

QTEST_MAIN(TestGuiPrompt)
#include "tst_GuiPrompt.moc"
