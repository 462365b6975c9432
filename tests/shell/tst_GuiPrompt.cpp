// The message box behind ShowMsg: its icon, its buttons in order and the result of each.
#include "common/General.h"
#include "common/gui/GuiPrompt.h"
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

using namespace quilvo;

class TestGuiPrompt : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installPrompt(&m_prompt); }
    void cleanupTestCase() { installPrompt(nullptr); }
    void showMsg_data();
    void showMsg();
    void escapeNeedsACancelButton_data();
    void escapeNeedsACancelButton();

private:
    GuiPrompt m_prompt;
};

namespace {

struct SeenBox {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool stillOpenAfterEscape = false;
};

// Once the box is up: note what it shows, optionally press Esc, then click the button at index.
void AnswerNextBox(QObject *context, SeenBox &seen, int index, bool pressEscapeFirst)
{
    QTimer::singleShot(0, context, [&seen, index, pressEscapeFirst, context] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            AnswerNextBox(context, seen, index, pressEscapeFirst);
            return;
        }
        seen.icon = box->icon();
        QList<QAbstractButton *> buttons = box->buttons();
        std::sort(buttons.begin(), buttons.end(),
                  [](QAbstractButton *a, QAbstractButton *b) { return a->x() < b->x(); });
        for (const QAbstractButton *button : buttons)
            seen.buttons.append(button->text());
        if (pressEscapeFirst) {
            QTest::keyClick(box, Qt::Key_Escape);
            seen.stillOpenAfterEscape = box->isVisible();
            if (!seen.stillOpenAfterEscape)
                return;
        }
        buttons.at(index)->click();
    });
}

} // namespace

void TestGuiPrompt::showMsg_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("click");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("result");
    QTest::newRow("10 stop OK") << 10 << 0 << int(QMessageBox::Critical) << QStringList{"OK"} << int(Ok);
    QTest::newRow("21 question Cancel") << 21 << 1 << int(QMessageBox::Question) << QStringList{"OK", "キャンセル"}
                                        << int(Cancel);
    QTest::newRow("24 question No") << 24 << 1 << int(QMessageBox::Question) << QStringList{"はい(&Y)", "いいえ(&N)"}
                                    << int(No);
    QTest::newRow("32 exclamation Retry")
        << 32 << 1 << int(QMessageBox::Warning) << QStringList{"中止(&A)", "再試行(&R)", "無視(&I)"} << int(Retry);
    QTest::newRow("32 exclamation Ignore")
        << 32 << 2 << int(QMessageBox::Warning) << QStringList{"中止(&A)", "再試行(&R)", "無視(&I)"} << int(Ignore);
    QTest::newRow("23 Yes No Cancel: No")
        << 23 << 1 << int(QMessageBox::Question) << QStringList{"はい(&Y)", "いいえ(&N)", "キャンセル"} << int(No);
    QTest::newRow("40 information") << 40 << 0 << int(QMessageBox::Information) << QStringList{"OK"} << int(Ok);
    QTest::newRow("62 plain OK") << 62 << 0 << int(QMessageBox::NoIcon) << QStringList{"OK"} << int(Ok);
}

void TestGuiPrompt::showMsg()
{
    QFETCH(int, code);
    QFETCH(int, click);
    QFETCH(int, icon);
    QFETCH(QStringList, buttons);
    QFETCH(int, result);
    SeenBox seen;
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

QTEST_MAIN(TestGuiPrompt)
#include "tst_GuiPrompt.moc"
