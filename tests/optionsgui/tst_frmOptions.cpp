// The display options dialog driven headless: what it shows from the
// settings, what its boxes do, what OK stores and that ｷｬﾝｾﾙ stores nothing.
#include "OptionsFixture.h"
#include "analyzer/options/frmOptions.h"
#include "common/gui/ApplicationLook.h"
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace quilvo;

namespace {

using test::kAbsent;

// The memory and store with every key the dialog writes, in a fixed order.
struct Analyzer : test::AnalyzerMemory {
    // Ten texts: the field names, the line end, the start flag, then IP0 to IP6. A key that was
    // never written gives kAbsent, so a list of ten kAbsent means that nothing was stored. The
    // tests compare whole lists, so a change of order or number here changes their expected values
    // too.
    QStringList StoredKeys() const
    {
        QStringList values{Stored(QStringLiteral("FieldItem"), QStringLiteral("RyakuField")),
                           Stored(QStringLiteral("Settings"), QStringLiteral("LineFeedTp")),
                           Stored(QStringLiteral("Settings"), QStringLiteral("OpenFlg"))};
        for (int i = 0; i < 7; ++i)
            values.append(Stored(QStringLiteral("PrivateIP"), QStringLiteral("IP%1").arg(i)));
        return values;
    }
};

// The ticks in item order, so that they can be compared with a plain list of flags.
QList<bool> Ticks(const QListWidget &list)
{
    QList<bool> ticks;
    for (int i = 0; i < list.count(); ++i)
        ticks.append(list.item(i)->checkState() == Qt::Checked);
    return ticks;
}

} // namespace

class tst_frmOptions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void showsTheSettings();
    void standardBoxChangesTheFirstPatternOnly();
    void okStoresAndConfirms();
    void noTickedNameStoresTheDefault();
    void lineEndAppliesAtOnceCancelStoresNothing();
    void escapeStoresNothing();
    void commandRunsTheDialogModally();
};

void tst_frmOptions::initTestCase()
{
    ApplyUiFont(); // the program's font, so the fixed size is checked with it
}

void tst_frmOptions::showsTheSettings()
{
    Analyzer a;
    // The store is filled before Load, which carries the values into the memory the dialog reads.
    // A write after it would not be seen.
    a.store.Write(QStringLiteral("Settings"), QStringLiteral("OpenFlg"), QStringLiteral("0"));
    a.store.Write(QStringLiteral("Settings"), QStringLiteral("LineFeedTp"), QStringLiteral("1"));
    a.store.Write(QStringLiteral("FieldItem"), QStringLiteral("RyakuField"), QStringLiteral("ﾕｰｻﾞ名, 対象url"));
    a.store.Write(QStringLiteral("PrivateIP"), QStringLiteral("IP0"), QStringLiteral("10.*"));
    a.store.Write(QStringLiteral("PrivateIP"), QStringLiteral("IP3"), QStringLiteral("192.168.*"));
    a.Load();
    frmOptions dialog(a.settings, a.state, a.view, a.store);
    dialog.show();
    // The layout is settled once the window is exposed; the sizes and item positions below depend
    // on that.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("ﾛｸﾞ表示ｵﾌﾟｼｮﾝ"));
    QCOMPARE(dialog.FieldSel->count(), 8);
    QCOMPARE(dialog.FieldSel->item(7)->text(), QStringLiteral("ﾊﾟﾗﾒｰﾀ"));
    // The stored text names the fields at 1 and 6, the latter with "url" in small letters, and
    // just these two are ticked.
    QCOMPARE(Ticks(*dialog.FieldSel), (QList<bool>{false, true, false, false, false, false, true, false}));
    QVERIFY(!dialog.chkLoad->isChecked());
    QVERIFY(dialog.Option1[1]->isChecked());
    // The standard pattern in box 3 ticks the box and leaves box 0 alone.
    QVERIFY(dialog.chkIP->isChecked());
    QCOMPARE(dialog.txtIP[0]->text(), QStringLiteral("10.*"));
    QCOMPARE(dialog.txtIP[3]->text(), QStringLiteral("192.168.*"));
    // A dialog smaller than its size hint would cut off contents, for instance after a longer text
    // or a larger font.
    QVERIFY(dialog.size().width() >= dialog.sizeHint().width());
    QVERIFY(dialog.size().height() >= dialog.sizeHint().height());
    // The field list keeps its items apart and shows all of them without scrolling.
    const QListWidget &list = *dialog.FieldSel;
    // QRect::bottom() is the last row inside the rectangle, so items that touch differ by 1. More
    // than 2 therefore asks for at least two free pixel rows between neighbours.
    for (int i = 1; i < list.count(); ++i)
        QVERIFY(list.visualItemRect(list.item(i)).top() - list.visualItemRect(list.item(i - 1)).bottom() > 2);
    // Item rectangles are in viewport coordinates, so a last item lying wholly inside the viewport
    // means that no scrolling is needed.
    QVERIFY(list.viewport()->rect().contains(list.visualItemRect(list.item(list.count() - 1))));
    QVERIFY(test::SaveShotIfAsked(dialog, QStringLiteral("frmOptions")));
}

void tst_frmOptions::standardBoxChangesTheFirstPatternOnly()
{
    Analyzer a;
    a.Load();
    // Set after Load, so that it is not overwritten, and before the dialog is built, because the
    // constructor fills the boxes.
    a.view.PrivateAddressList = {QStringLiteral("192.168.*"), QStringLiteral("10.*")};
    frmOptions dialog(a.settings, a.state, a.view, a.store);
    QVERIFY(dialog.chkIP->isChecked());
    // click() acts like the user and emits clicked(), which setChecked() does not. The box starts
    // ticked, so this first click unticks it.
    dialog.chkIP->click();
    QCOMPARE(dialog.txtIP[0]->text(), QString());
    QCOMPARE(dialog.txtIP[1]->text(), QStringLiteral("10.*"));
    dialog.txtIP[0]->setText(QStringLiteral("172.16.*"));
    // Ticking again puts the standard pattern in place of whatever box 0 holds, here 172.16.*.
    dialog.chkIP->click();
    QCOMPARE(dialog.txtIP[0]->text(), QStringLiteral("192.168.*"));
    dialog.txtIP[0]->setText(QStringLiteral("172.16.*"));
    dialog.chkIP->click(); // unticked: box 0 holds no standard pattern, so it stays
    QCOMPARE(dialog.txtIP[0]->text(), QStringLiteral("172.16.*"));
    QCOMPARE(dialog.txtIP[1]->text(), QStringLiteral("10.*"));
}

void tst_frmOptions::okStoresAndConfirms()
{
    Analyzer a;
    a.Load();
    frmOptions dialog(a.settings, a.state, a.view, a.store);
    dialog.show();
    // The default ticks are 0, 2, 4 and 6. Taking away 0 and adding 5 leaves 2, 4, 5 and 6, which
    // give the four names and the flags expected below.
    dialog.FieldSel->item(0)->setCheckState(Qt::Unchecked);
    dialog.FieldSel->item(5)->setCheckState(Qt::Checked);
    dialog.txtIP[0]->setText(QStringLiteral(" 10.* "));
    dialog.txtIP[6]->setText(QStringLiteral("172.16.*"));
    dialog.chkLoad->setChecked(false);
    dialog.Option1[2]->click();
    // The click runs the OK handler before it returns, so the result can be checked at once
    // without an event loop.
    dialog.cmdOK->click();

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    const QString ryaku = QStringLiteral("接続日時, ｻｰﾋﾞｽ状態, 操作内容, 対象URL");
    // IP0 is stored trimmed, and the five boxes between it and IP6 are stored as empty texts
    // rather than left absent.
    QCOMPARE(a.StoredKeys(), (QStringList{ryaku, QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("10.*"), "",
                                          "", "", "", "", QStringLiteral("172.16.*")}));
    QCOMPARE(a.state.DisplayedFields, (DisplayedFieldFlags{false, false, true, false, true, true, true, false}));
    QCOMPARE(a.view.PrivateAddressList[0], QStringLiteral("10.*"));
    QCOMPARE(a.view.PrivateAddressList[6], QStringLiteral("172.16.*"));
    QCOMPARE(a.settings.openFlg, 0);
    QCOMPARE(a.prompt.messages.size(), 1);
    QCOMPARE(a.prompt.messages[0].text, QStringLiteral("新しい設定は、次回呼出から有効です。"));
}

void tst_frmOptions::noTickedNameStoresTheDefault()
{
    Analyzer a;
    a.Load();
    frmOptions dialog(a.settings, a.state, a.view, a.store);
    for (int i = 0; i < dialog.FieldSel->count(); ++i)
        dialog.FieldSel->item(i)->setCheckState(Qt::Unchecked);
    // The dialog is never shown here; a button can be clicked in code while it is hidden.
    dialog.cmdOK->click();
    QCOMPARE(a.Stored(QStringLiteral("FieldItem"), QStringLiteral("RyakuField")), kDefaultRyakuField);
    // Client address, access time, status and target URL.
    QCOMPARE(a.state.DisplayedFields, (DisplayedFieldFlags{true, false, true, false, true, false, true, false}));
}

void tst_frmOptions::lineEndAppliesAtOnceCancelStoresNothing()
{
    Analyzer a;
    a.Load();
    // A copy, not a reference, so that it still holds the old patterns if the dialog changes the
    // view.
    const auto before = a.view.PrivateAddressList;
    frmOptions dialog(a.settings, a.state, a.view, a.store);
    dialog.show();
    // The line end is the one choice that takes effect without OK. It reaches the settings in
    // memory at the click and survives the cancel, but its key in the store stays absent.
    dialog.Option1[1]->click();
    QCOMPARE(a.settings.lineFeedTp, 1); // before OK
    dialog.FieldSel->item(1)->setCheckState(Qt::Checked);
    dialog.txtIP[0]->setText(QStringLiteral("10.*"));
    dialog.chkLoad->setChecked(false);
    dialog.cmdCancel->click();

    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(a.settings.lineFeedTp, 1); // kept for the run
    QCOMPARE(a.StoredKeys(), QStringList(10, kAbsent));
    QCOMPARE(a.view.PrivateAddressList, before);
    QCOMPARE(a.settings.openFlg, 1);
    // The extra tick on item 1 is dropped with the dialog: the flags in memory are still those of
    // the default names.
    QCOMPARE(a.state.DisplayedFields, SetDisplayedFields(kDefaultRyakuField));
    QVERIFY(a.prompt.messages.isEmpty());
}

void tst_frmOptions::escapeStoresNothing()
{
    Analyzer a;
    a.Load();
    frmOptions dialog(a.settings, a.state, a.view, a.store);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.txtIP[2]->setText(QStringLiteral("10.*"));
    // A line edit does not use Escape and passes it on to the dialog, which rejects.
    QTest::keyClick(dialog.txtIP[2], Qt::Key_Escape);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // A new QDialog already has the result Rejected, so it is the hidden window that shows the key
    // closed it.
    QVERIFY(!dialog.isVisible());
    QCOMPARE(a.StoredKeys(), QStringList(10, kAbsent));
    QVERIFY(a.prompt.messages.isEmpty());
}

void tst_frmOptions::commandRunsTheDialogModally()
{
    Analyzer a;
    a.Load();
    bool wasModal = false;
    // RunDisplayOptions returns after the dialog is closed, so the click has to be queued before
    // the call. The timer fires in the dialog's own event loop; without the click on OK the test
    // would wait there. The finding is kept in a variable, because a failed QVERIFY inside the
    // lambda would leave just the lambda.
    QTimer::singleShot(0, this, [&wasModal] {
        QWidget *modal = QApplication::activeModalWidget();
        wasModal = modal && modal->objectName() == QLatin1String("frmOptions");
        if (modal)
            modal->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    RunDisplayOptions(nullptr, a.settings, a.state, a.view, a.store);
    QVERIFY(wasModal);
    // OK stores the flag even though nothing was changed in the dialog.
    QCOMPARE(a.Stored(QStringLiteral("Settings"), QStringLiteral("OpenFlg")), QStringLiteral("1"));
}

// Widgets need a full QApplication, which this macro creates before it runs the slots.
QTEST_MAIN(tst_frmOptions)
#include "tst_frmOptions.moc"
