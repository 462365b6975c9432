// The period dialog and the period command: the lists and boxes, the
// date-order and weekday refusals, what a run keeps for the next opening,
// the main caption and the reopened views.
#include "ViewCommandsFixture.h"
#include "analyzer/browse/frmKikan.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <QtTest>

using namespace quilvo;
using namespace quilvo::test;

namespace {

// Same first and last record times as the fixture rows. The dialog lists whole days, so this gives
// eight entries: index 0 is 6 January and index 7 is 13 January.
const LogPeriod kPeriod{QDateTime(QDate(2024, 1, 6), QTime(10, 0)), QDateTime(QDate(2024, 1, 13), QTime(18, 0))};

// Weekday boxes as ticked: "all" or the one-character names of the days.
WeekdayBoxes BoxesOf(const QString &days)
{
    // Eight boxes: index 0 stands for all weekdays, 1 to 7 for Sunday to Saturday.
    if (days == QLatin1String("all"))
        return {true, true, true, true, true, true, true, true};
    WeekdayBoxes boxes{};
    // The position in this string plus one is the box index, so 日 gives 1 and 土 gives 7. The order
    // of the characters in days does not matter. A character not in the string would give -1 + 1 =
    // 0 and tick the all box, so pass weekday names only.
    const QString names = QStringLiteral("日月火水木金土");
    for (QChar day : days)
        boxes[size_t(names.indexOf(day) + 1)] = true;
    return boxes;
}

// Brings the dialog's boxes to the given pattern as far as they can be changed by a user.
void Tick(frmKikan &dialog, const WeekdayBoxes &boxes)
{
    // Box 0 has to go first, because unticking it is what enables the other seven. If it stays
    // ticked they are disabled, and the loop leaves them alone.
    dialog.Check1[0]->setChecked(boxes[0]);
    for (size_t i = 1; i < boxes.size(); ++i) {
        if (dialog.Check1[i]->isEnabled())
            dialog.Check1[i]->setChecked(boxes[i]);
    }
}

} // namespace

// Most cases drive frmKikan directly on a bare ViewState, which needs no database; those that go
// through RunPeriodCommand use the full fixture and check the main window too.
class tst_PeriodCommand : public QObject {
    Q_OBJECT
private slots:
    void dialogOpensOnWholePeriod();
    void allWeekdaysBoxControlsTheOthers();
    void listOrderRefused_data();
    void listOrderRefused();
    void emptyWeekdaysRefused();
    void runKeepsSelectionForNextOpening();
    void wholePeriodButtonResets();
    void periodCommandNarrowsViews_data();
    void periodCommandNarrowsViews();
    void cancelChangesOnlyCaption();
    void captionKeptWithMaximisedWindows();

private:
    // Triggers the period command and lets act drive the modal dialog.
    void RunPeriodCommand(ViewFixture &f, const std::function<void(frmKikan &)> &act);
};

void tst_PeriodCommand::dialogOpensOnWholePeriod()
{
    ViewState view;
    frmKikan dialog(view, kPeriod);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("期間指定"));
    QCOMPARE(dialog.lbAllDay->text(), QStringLiteral("2024/01/06(土)～2024/01/13(土)"));
    QCOMPARE(dialog.lbAllDay->toolTip(), QStringLiteral("ログ上の全期間"));
    // Both lists hold every day from the 6th to the 13th, including the two days without records,
    // hence eight entries.
    for (QComboBox *list : dialog.Combo1) {
        QCOMPARE(list->count(), 8);
        QCOMPARE(list->itemText(1), QStringLiteral("2024/01/07(日)"));
    }
    QCOMPARE(dialog.Combo1[0]->currentIndex(), 0);
    QCOMPARE(dialog.Combo1[1]->currentIndex(), 7);
    // With all weekdays chosen the single days are shown ticked but locked; only box 0 can be
    // clicked.
    for (size_t i = 0; i < dialog.Check1.size(); ++i) {
        QVERIFY(dialog.Check1[i]->isChecked());
        QCOMPARE(dialog.Check1[i]->isEnabled(), i == 0);
    }
    const QStringList captions{QStringLiteral("実行（指定期間）"), QStringLiteral("実行（全期間）"),
                               QStringLiteral("ｷｬﾝｾﾙ")};
    for (size_t i = 0; i < dialog.Command2.size(); ++i)
        QCOMPARE(dialog.Command2[i]->text(), captions[qsizetype(i)]);
}

void tst_PeriodCommand::allWeekdaysBoxControlsTheOthers()
{
    ViewState view;
    frmKikan dialog(view, kPeriod);
    dialog.Check1[0]->click();
    for (size_t i = 1; i < 8; ++i)
        QVERIFY(dialog.Check1[i]->isEnabled());
    // Unticks Tuesday, so that the next click on the all box has something to restore.
    dialog.Check1[3]->click();
    QVERIFY(!dialog.Check1[3]->isChecked());
    dialog.Check1[0]->click();
    for (size_t i = 1; i < 8; ++i) {
        QVERIFY(dialog.Check1[i]->isChecked());
        QVERIFY(!dialog.Check1[i]->isEnabled());
    }
}

// list is the combo changed last, 0 for start and 1 for end; start2 and end2 are the positions
// expected afterwards. An empty text means that no message may appear.
void tst_PeriodCommand::listOrderRefused_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start2");
    QTest::addColumn<int>("end2");
    // Start is at 4 and end is then set to 2: the refused list moves to the position of the other
    // one, so both end at 4.
    QTest::newRow("end before start") << 1 << 4 << 2 << QStringLiteral("終了日付は開始日付より前には設定できません。")
                                      << 4 << 4;
    QTest::newRow("start after end") << 0 << 5 << 3 << QStringLiteral("開始日付は終了日付より後には設定できません。")
                                     << 3 << 3;
    QTest::newRow("same day allowed") << 1 << 2 << 2 << QString() << 2 << 2;
}

void tst_PeriodCommand::listOrderRefused()
{
    QFETCH(int, list);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, text);
    QFETCH(int, start2);
    QFETCH(int, end2);
    // Stands in for the real message box, which would otherwise wait for a user.
    ScriptedPrompt prompt;
    ViewState view;
    frmKikan dialog(view, kPeriod);
    // The other list first, to a position that is still in order.
    if (list == 1)
        dialog.Combo1[0]->setCurrentIndex(start);
    else
        dialog.Combo1[1]->setCurrentIndex(end);
    // The preparing step must not raise a message itself, or the count below would prove nothing
    // about the second change.
    QVERIFY(prompt.messages.isEmpty());

    // Only this change can break the order. The lists react to setCurrentIndex just as they do to
    // a user's choice.
    dialog.Combo1[list]->setCurrentIndex(list == 1 ? end : start);

    QCOMPARE(prompt.messages.size(), text.isEmpty() ? 0 : 1);
    if (!text.isEmpty()) {
        QCOMPARE(prompt.messages[0].title, QStringLiteral("注意"));
        QCOMPARE(prompt.messages[0].text, text);
        QCOMPARE(prompt.messages[0].icon, MsgIcon::Stop);
    }
    QCOMPARE(dialog.Combo1[0]->currentIndex(), start2);
    QCOMPARE(dialog.Combo1[1]->currentIndex(), end2);
}

void tst_PeriodCommand::emptyWeekdaysRefused()
{
    ScriptedPrompt prompt;
    ViewState view;
    frmKikan dialog(view, kPeriod);
    // Shown without exec(), so that isVisible() below can tell a refused run, which leaves the
    // dialog open, from an accepted one.
    dialog.show();
    Tick(dialog, WeekdayBoxes{});
    dialog.Command2[0]->click();

    QCOMPARE(prompt.messages.size(), 1);
    QCOMPARE(prompt.messages[0].title, QStringLiteral("注意"));
    QCOMPARE(prompt.messages[0].text, NoWeekdayNotice().text);
    QVERIFY(dialog.isVisible());
    // A refusal must not touch the shared view state: there is no condition and the selection is
    // still the whole period.
    QVERIFY(view.PeriodCondition().isEmpty());
    QVERIFY(view.PeriodSelection().isWholePeriod());
}

void tst_PeriodCommand::runKeepsSelectionForNextOpening()
{
    ViewState view;
    {
        // This dialog is destroyed at the end of the block, so whatever the second one shows can
        // only have come from the ViewState.
        frmKikan dialog(view, kPeriod);
        dialog.Combo1[0]->setCurrentIndex(1);
        dialog.Combo1[1]->setCurrentIndex(4);
        Tick(dialog, BoxesOf(QStringLiteral("日土")));
        dialog.Command2[0]->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QCOMPARE(view.PeriodSelection().StartDate, QDate(2024, 1, 7));
    QCOMPARE(view.PeriodSelection().EndDate, QDate(2024, 1, 10));
    // The condition numbers the weekdays like the boxes, Sunday 1 to Saturday 7, so 日土 becomes 1
    // and 7.
    QVERIFY(view.PeriodCondition().text.contains(QStringLiteral("IN (1,7)")));

    frmKikan again(view, kPeriod);
    QCOMPARE(again.Combo1[0]->currentIndex(), 1);
    QCOMPARE(again.Combo1[1]->currentIndex(), 4);
    const WeekdayBoxes expected = BoxesOf(QStringLiteral("日土"));
    for (size_t i = 0; i < 8; ++i) {
        QCOMPARE(again.Check1[i]->isChecked(), expected[i]);
        // The all box was left unticked, so the single days must come back enabled, including the
        // unticked ones.
        QVERIFY(again.Check1[i]->isEnabled());
    }
}

void tst_PeriodCommand::wholePeriodButtonResets()
{
    ViewState view;
    {
        frmKikan dialog(view, kPeriod);
        // Start moves to 8 January while the end stays on the 13th; with Monday alone this gives a
        // condition that the second dialog has to clear.
        dialog.Combo1[0]->setCurrentIndex(2);
        Tick(dialog, BoxesOf(QStringLiteral("月")));
        dialog.Command2[0]->click();
    }
    // Makes sure there is something to reset before the whole period button is tried.
    QVERIFY(!view.PeriodCondition().isEmpty());
    {
        frmKikan dialog(view, kPeriod);
        dialog.Command2[1]->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QVERIFY(view.PeriodCondition().isEmpty());
    QVERIFY(view.PeriodSelection().isWholePeriod());

    frmKikan again(view, kPeriod);
    QCOMPARE(again.Combo1[0]->currentIndex(), 0);
    QCOMPARE(again.Combo1[1]->currentIndex(), 7);
    for (size_t i = 0; i < 8; ++i)
        QVERIFY(again.Check1[i]->isChecked());
    QVERIFY(!again.Check1[1]->isEnabled());
}

void tst_PeriodCommand::RunPeriodCommand(ViewFixture &f, const std::function<void(frmKikan &)> &act)
{
    bool shown = false;
    // The timer has to be set before the click, because the click does not return while the modal
    // dialog is open. The dialog's own event loop then fires the timer, and act runs inside it.
    // The locals captured by reference are still alive at that point.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<frmKikan *>(QApplication::activeModalWidget());
        // Without a dialog shown stays false, and the check at the end reports it.
        if (!dialog)
            return;
        shown = true;
        act(*dialog);
        // If act left the dialog open, for instance after a refused run, it is closed here so that
        // the click can return and the test does not hang.
        if (dialog->isVisible())
            dialog->reject();
    });
    f.main->ToolOn(true);
    f.main->toolBar()->ToolCmd[5]->click();
    QVERIFY(shown);
}

void tst_PeriodCommand::periodCommandNarrowsViews_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("days");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<qint64>("all");
    QTest::addColumn<qint64>("errors");

    // 7 to 10 January hold 2 + 1 + 1 + 1 = 5 records; the errors are the 500 on the 7th and the
    // 403 on the 10th. The 304 does not count as an error.
    QTest::newRow("range") << 1 << 4 << QStringLiteral("all") << 0
                           << QStringLiteral("Quilvo(NCSA)[2024.01.07～2024.01.10]:") << qint64(5) << qint64(2);
    // Choosing everything by hand still counts as a chosen period, so the caption has empty
    // brackets, unlike after the whole period button, which leaves them out.
    QTest::newRow("whole range by hand, all weekdays")
        << 0 << 7 << QStringLiteral("all") << 0 << QStringLiteral("Quilvo(NCSA)[]:") << qint64(8) << qint64(3);
    // Two records on Saturday the 6th, two on Sunday the 7th and one on Saturday the 13th make 5.
    // The caption lists the days in box order, not in the order given here.
    QTest::newRow("whole range, weekend")
        << 0 << 7 << QStringLiteral("土日") << 0 << QStringLiteral("Quilvo(NCSA)[(日,土)]:") << qint64(5) << qint64(2);
    // Only the 6th is in range, so Sunday matches nothing; of its two records one is a 404. Equal
    // start and end give a single date in the caption.
    QTest::newRow("one day, Sunday and Saturday")
        << 0 << 0 << QStringLiteral("日土") << 0 << QStringLiteral("Quilvo(NCSA)[2024.01.06(日,土)]:") << qint64(2)
        << qint64(1);
    // Positions 5 and 6 are the 11th and 12th. An empty result still opens both views, with a
    // count of 0.
    QTest::newRow("day without records") << 5 << 6 << QStringLiteral("all") << 0
                                         << QStringLiteral("Quilvo(NCSA)[2024.01.11～2024.01.12]:") << qint64(0)
                                         << qint64(0);
    // The dates and the Monday are set but then ignored, because button 1 takes the whole log: all
    // 8 records and 3 errors.
    QTest::newRow("whole period button") << 1 << 4 << QStringLiteral("月") << 1 << QStringLiteral("Quilvo(NCSA):")
                                         << qint64(8) << qint64(3);
}

void tst_PeriodCommand::periodCommandNarrowsViews()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, days);
    QFETCH(int, button);
    QFETCH(QString, caption);
    QFETCH(qint64, all);
    QFETCH(qint64, errors);
    ViewFixture f;
    // Errors are opened before all addresses, the opposite of the reopening order, so the check on
    // the first window below cannot pass by leaving the windows as they were.
    f.Command(4);
    f.Command(0);
    QMdiSubWindow *oldAll = f.Window(ViewKind::AllAddresses);

    RunPeriodCommand(f, [&](frmKikan &dialog) {
        // Lowering the end and then raising the start never crosses the two lists: for 1 and 4 the
        // pairs are 0 to 7, 0 to 4, 1 to 4. No order message comes up.
        dialog.Combo1[1]->setCurrentIndex(end);
        dialog.Combo1[0]->setCurrentIndex(start);
        Tick(dialog, BoxesOf(days));
        dialog.Command2[button]->click();
    });

    QCOMPARE(f.main->windowTitle(), caption);
    QCOMPARE(f.Windows().size(), 2);
    QVERIFY(f.Window(ViewKind::AllAddresses) != oldAll);
    // Reopened in the order all, errors.
    QCOMPARE(f.Windows()[0], f.Window(ViewKind::AllAddresses));
    QCOMPARE(f.Count(ViewKind::AllAddresses), all);
    QCOMPARE(f.Count(ViewKind::AccessErrors), errors);
    QVERIFY(f.scripted.messages.isEmpty());
}

void tst_PeriodCommand::cancelChangesOnlyCaption()
{
    ViewFixture f;
    f.Command(0);
    QMdiSubWindow *all = f.Window(ViewKind::AllAddresses);
    // A count no query can return; it stays only if the view is not run again.
    f.main->viewState().ViewQuery(ViewKind::AllAddresses).RecordCount = -1;
    QCOMPARE(f.main->windowTitle(), QStringLiteral("Quilvo(NCSA)"));

    RunPeriodCommand(f, [](frmKikan &dialog) {
        dialog.Combo1[0]->setCurrentIndex(3);
        Tick(dialog, BoxesOf(QStringLiteral("水")));
        dialog.Command2[2]->click();
    });

    // The colon is added even when the dialog is cancelled; the missing brackets show that no
    // period was taken over.
    QCOMPARE(f.main->windowTitle(), QStringLiteral("Quilvo(NCSA):"));
    QCOMPARE(f.Windows().size(), 1);
    QCOMPARE(f.Window(ViewKind::AllAddresses), all);
    QCOMPARE(f.Count(ViewKind::AllAddresses), qint64(-1));
    QVERIFY(f.main->viewState().PeriodCondition().isEmpty());
    QVERIFY(f.main->viewState().PeriodSelection().isWholePeriod());
}

void tst_PeriodCommand::captionKeptWithMaximisedWindows()
{
    // 2 makes the list windows open maximised.
    ViewFixture f(2);
    f.Command(0);
    const QString caption = QStringLiteral("Quilvo(NCSA)[2024.01.07～2024.01.10]:");

    RunPeriodCommand(f, [](frmKikan &dialog) {
        dialog.Combo1[1]->setCurrentIndex(4);
        dialog.Combo1[0]->setCurrentIndex(1);
        dialog.Command2[0]->click();
    });

    // A maximised child shows its caption in the main window's as well.
    QVERIFY2(f.main->windowTitle().startsWith(caption), qPrintable(f.main->windowTitle()));
    // Also once the closed windows are gone.
    QTest::qWait(50);
    // The reopened window must be maximised too, and closing the old one must not have changed the
    // remembered state.
    QVERIFY(f.Window(ViewKind::AllAddresses)->isMaximized());
    QCOMPARE(f.main->viewState().ListWindowState, ListWindowShow::Maximised);
    // With no child left the main window shows its own caption alone, so it can now be compared in
    // full rather than by its beginning.
    f.main->mdiArea()->closeAllSubWindows();
    QCOMPARE(f.main->windowTitle(), caption);
}

// Supplies main() with a QApplication and runs the private slots as tests; a slot ending in _data
// only fills the rows for the one named like it.
QTEST_MAIN(tst_PeriodCommand)
#include "tst_PeriodCommand.moc"
