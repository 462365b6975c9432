// The tally options dialog driven headless: what it shows from the
// settings, the exclusion options, the refused OK, what OK stores and that
// ｷｬﾝｾﾙ stores nothing.
#include "OptionsFixture.h"
#include "analyzer/options/frmOptions2.h"
#include "common/gui/ApplicationLook.h"
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace quilvo;

namespace {

using test::kAbsent;

// The memory and store with every key the dialog writes: DefHtml0, DefHtml1,
// HPc, DTc, Flg, Typ.
struct Analyzer : test::AnalyzerMemory {
    // The four Syukei keys come first and the two NotExt keys after them. Tests pick entries by
    // position, at(2) for HPc and mid(4) for Flg and Typ, so the order must not change.
    QStringList StoredKeys() const
    {
        QStringList values;
        for (const char *key : {"DefHtml0", "DefHtml1", "HPc", "DTc"})
            values.append(Stored(QStringLiteral("Syukei"), QLatin1String(key)));
        for (const char *key : {"Flg", "Typ"})
            values.append(Stored(QStringLiteral("NotExt"), QLatin1String(key)));
        return values;
    }
};

// Box order is group order, so a result reads like the groups array: position 1 is asp and
// position 5 is idc,htx.
QList<bool> Ticks(const frmOptions2 &dialog)
{
    QList<bool> ticks;
    for (const QCheckBox *box : dialog.Check1)
        ticks.append(box->isChecked());
    return ticks;
}

} // namespace

class tst_frmOptions2 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void showsTheDefaults();
    void showsStoredValues_data();
    void showsStoredValues();
    void typedExtensionsBoxFollowsTheOption();
    void okStoresAndReopens();
    void freeExtensionSurvivesOk();
    void okRefusedWithoutHomePageTarget();
    void cancelChangesNothing();
    void commandRunsTheDialogModally();
};

void tst_frmOptions2::initTestCase()
{
    ApplyUiFont(); // the program's font, so the fixed size is checked with it
}

void tst_frmOptions2::showsTheDefaults()
{
    Analyzer a;
    a.Load();
    frmOptions2 dialog(a.settings, a.state, a.store);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("ﾛｸﾞ集計ｵﾌﾟｼｮﾝ"));
    QCOMPARE(dialog.txtDef[0]->text(), QStringLiteral("Default.htm"));
    QCOMPARE(dialog.txtDef[1]->text(), QString());
    // The default list htm,html,asp,pl,cgi is used up by the first three boxes, which is why the
    // free text checked next is empty.
    QCOMPARE(Ticks(dialog), (QList<bool>{true, true, true, false, false, false}));
    QCOMPARE(dialog.Text1->text(), QString());
    QVERIFY(dialog.Option1[0]->isChecked());
    QVERIFY(dialog.Option2[0]->isChecked());
    // The box for typed extensions belongs to option 2, and the default is option 0.
    QVERIFY(!dialog.Text2->isEnabled());
    QVERIFY(dialog.size().width() >= dialog.sizeHint().width());
    QVERIFY(dialog.size().height() >= dialog.sizeHint().height());
    QVERIFY(test::SaveShotIfAsked(dialog, QStringLiteral("frmOptions2")));
}

// The first two columns are text because they are written to the store as they are; the other two
// are the indexes of the radio buttons expected to be on.
void tst_frmOptions2::showsStoredValues_data()
{
    QTest::addColumn<QString>("flg");
    QTest::addColumn<QString>("dtc");
    QTest::addColumn<int>("option2");
    QTest::addColumn<int>("option1");
    QTest::newRow("typed extensions, everything") << "2"
                                                  << "1" << 2 << 1;
    QTest::newRow("images") << "1"
                            << "0" << 1 << 0;
    // A stored number without a button must still leave one button on, so 7 shows option 0.
    QTest::newRow("Flg 7 shows none") << "7"
                                      << "0" << 0 << 0;
}

void tst_frmOptions2::showsStoredValues()
{
    QFETCH(QString, flg);
    QFETCH(QString, dtc);
    QFETCH(int, option2);
    QFETCH(int, option1);
    Analyzer a;
    a.store.Write(QStringLiteral("Syukei"), QStringLiteral("DefHtml1"), QStringLiteral("index.html"));
    // The pair pl,cgi ticks box 2 and idc,htx ticks box 5. The php between them fits no box and
    // appears in the free text.
    a.store.Write(QStringLiteral("Syukei"), QStringLiteral("HPc"), QStringLiteral("pl,cgi,php,idc,htx"));
    a.store.Write(QStringLiteral("Syukei"), QStringLiteral("DTc"), dtc);
    a.store.Write(QStringLiteral("NotExt"), QStringLiteral("Flg"), flg);
    a.store.Write(QStringLiteral("NotExt"), QStringLiteral("Typ"), QStringLiteral("css,js"));
    a.Load();
    frmOptions2 dialog(a.settings, a.state, a.store);
    QCOMPARE(dialog.txtDef[1]->text(), QStringLiteral("index.html"));
    QCOMPARE(Ticks(dialog), (QList<bool>{false, false, true, false, false, true}));
    QCOMPARE(dialog.Text1->text(), QStringLiteral("php"));
    QVERIFY(dialog.Option2[std::size_t(option2)]->isChecked());
    QVERIFY(dialog.Option1[std::size_t(option1)]->isChecked());
    // Only option 2 enables the box, but its text is filled in for all three rows, as the next
    // check shows.
    QCOMPARE(dialog.Text2->isEnabled(), option2 == 2);
    QCOMPARE(dialog.Text2->text(), QStringLiteral("css,js"));
}

void tst_frmOptions2::typedExtensionsBoxFollowsTheOption()
{
    Analyzer a;
    a.Load();
    frmOptions2 dialog(a.settings, a.state, a.store);
    dialog.Option2[2]->click();
    QVERIFY(dialog.Text2->isEnabled());
    dialog.Text2->setText(QStringLiteral("css"));
    // The walk ends at 0 on purpose: that is the Flg expected in the store after OK.
    for (const int other : {3, 1, 0}) {
        dialog.Option2[std::size_t(other)]->click();
        QVERIFY(!dialog.Text2->isEnabled());
    }
    // A disabled box keeps its text, and OK stores it all the same.
    QCOMPARE(dialog.Text2->text(), QStringLiteral("css"));
    dialog.cmdOK->click();
    // From position 4 the list holds Flg and Typ. The extensions typed under option 2 are stored
    // although option 0 is chosen.
    QCOMPARE(a.StoredKeys().mid(4), (QStringList{QStringLiteral("0"), QStringLiteral("css")}));
}

void tst_frmOptions2::okStoresAndReopens()
{
    Analyzer a;
    a.Load();
    {
        // The block destroys the first dialog before another is opened, so what the second shows
        // can come only from the settings and not from leftover widgets.
        frmOptions2 dialog(a.settings, a.state, a.store);
        dialog.show();
        // The boxes are cleared first because click() toggles: asp is ticked by default, and a
        // click alone would untick it.
        for (QCheckBox *box : dialog.Check1)
            box->setChecked(false);
        dialog.Check1[1]->click();
        dialog.Text1->setText(QStringLiteral(",shtml,"));
        dialog.txtDef[0]->setText(QStringLiteral("index.htm"));
        // The trailing space is deliberate. Default document names are stored as typed, unlike the
        // patterns of the display options.
        dialog.txtDef[1]->setText(QStringLiteral("top.asp "));
        dialog.Option1[1]->click();
        dialog.Option2[3]->click();
        dialog.cmdOK->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
    }
    // Typ was left empty and is stored as empty text, so the last entry is "" and not kAbsent.
    QCOMPARE(a.StoredKeys(), (QStringList{QStringLiteral("index.htm"), QStringLiteral("top.asp "),
                                          QStringLiteral("asp,shtml"), QStringLiteral("1"), QStringLiteral("3"), ""}));
    QCOMPARE(a.state.NotExtList.mode(), ExclusionMode::HomePages);
    // The exclusion list in the state is rebuilt by OK itself; no Load runs between the click and
    // this check.
    QCOMPARE(a.state.NotExtList.items(), (QStringList{QStringLiteral(".asp"), QStringLiteral(".shtml")}));
    QCOMPARE(a.prompt.messages.size(), 1);
    QCOMPARE(a.prompt.messages[0].title, QStringLiteral("更新完了"));

    frmOptions2 reopened(a.settings, a.state, a.store);
    QCOMPARE(Ticks(reopened), (QList<bool>{false, true, false, false, false, false}));
    // The commas typed around shtml were cut when the list was joined, so they do not come back in
    // the box.
    QCOMPARE(reopened.Text1->text(), QStringLiteral("shtml"));
    QVERIFY(reopened.Option1[1]->isChecked());
    QVERIFY(reopened.Option2[3]->isChecked());
}

// Opening and confirming without an edit must give back the same list. If aspx were taken for asp,
// box 1 would be ticked and the stored extension would change.
void tst_frmOptions2::freeExtensionSurvivesOk()
{
    Analyzer a;
    a.store.Write(QStringLiteral("Syukei"), QStringLiteral("HPc"), QStringLiteral("htm,html,aspx"));
    a.Load();
    frmOptions2 dialog(a.settings, a.state, a.store);
    QVERIFY(!dialog.Check1[1]->isChecked());
    QCOMPARE(dialog.Text1->text(), QStringLiteral("aspx"));
    dialog.cmdOK->click();
    QCOMPARE(a.StoredKeys().at(2), QStringLiteral("htm,html,aspx"));
}

void tst_frmOptions2::okRefusedWithoutHomePageTarget()
{
    Analyzer a;
    a.Load();
    frmOptions2 dialog(a.settings, a.state, a.store);
    dialog.show();
    for (QCheckBox *box : dialog.Check1)
        box->setChecked(false);
    // Three spaces are not empty text, so this also shows that blanks do not count as a target.
    dialog.Text1->setText(QStringLiteral("   "));
    // Changes the exclusion option before the refused OK, so that the unchanged settings.flg below
    // proves the refusal comes before anything is kept.
    dialog.Option2[1]->click();
    dialog.cmdOK->click();

    // A refused OK leaves the dialog open with its entries, so the user can correct them.
    QVERIFY(dialog.isVisible());
    QCOMPARE(a.prompt.messages.size(), 1);
    QCOMPARE(a.prompt.messages[0].title, QStringLiteral("注意"));
    QCOMPARE(a.prompt.messages[0].text, QStringLiteral("ﾎｰﾑﾍﾟｰｼﾞ集計対象を必ずﾁｪｯｸして下さい．"));
    QCOMPARE(a.prompt.messages[0].icon, MsgIcon::Stop);
    QCOMPARE(a.prompt.messages[0].buttons, MsgButtons::Ok);
    // The six keys are absent because the check precedes the whole save, including the fields that
    // were valid.
    QCOMPARE(a.StoredKeys(), QStringList(6, kAbsent));
    QCOMPARE(a.settings.flg, 0);
    QCOMPARE(a.settings.hpc, QStringLiteral("htm,html,asp,pl,cgi"));

    dialog.Text1->setText(QStringLiteral("php"));
    // One typed extension makes the same dialog acceptable. The option chosen before the refusal
    // is still set, so the exclusion mode becomes images.
    dialog.cmdOK->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(a.StoredKeys().at(2), QStringLiteral("php"));
    QCOMPARE(a.state.NotExtList.mode(), ExclusionMode::Images);
}

void tst_frmOptions2::cancelChangesNothing()
{
    Analyzer a;
    // A stored option other than the default gives the state a mode that a wrongly applied edit
    // would change.
    a.store.Write(QStringLiteral("NotExt"), QStringLiteral("Flg"), QStringLiteral("1"));
    a.Load();
    // A full copy, since the dialog works on the settings object itself and a reference would show
    // the same changes.
    const AnalyzerSettings before = a.settings;
    frmOptions2 dialog(a.settings, a.state, a.store);
    dialog.show();
    dialog.txtDef[0]->setText(QStringLiteral("x.htm"));
    dialog.Check1[0]->click();
    dialog.Text1->setText(QStringLiteral("php"));
    dialog.Option1[1]->click();
    dialog.Option2[2]->click();
    dialog.Text2->setText(QStringLiteral("css"));
    dialog.cmdCancel->click();

    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // The 1 is the value written before the dialog opened, not the option 2 clicked in it; the
    // other five keys were never written.
    QCOMPARE(a.StoredKeys(), (QStringList{kAbsent, kAbsent, kAbsent, kAbsent, QStringLiteral("1"), kAbsent}));
    QCOMPARE(a.settings.defHtml0, before.defHtml0);
    QCOMPARE(a.settings.hpc, before.hpc);
    QCOMPARE(a.settings.dtc, before.dtc);
    QCOMPARE(a.settings.flg, before.flg);
    QCOMPARE(a.settings.typ, before.typ);
    // The list must still be the one Load built from option 1, as cancelling does not rebuild it.
    QCOMPARE(a.state.NotExtList.mode(), ExclusionMode::Images);
    QVERIFY(a.prompt.messages.isEmpty());
}

void tst_frmOptions2::commandRunsTheDialogModally()
{
    Analyzer a;
    a.Load();
    bool wasModal = false;
    // Queued before the blocking call, so it runs inside the dialog's event loop. The captured
    // flag stays valid because RunTallyOptions returns only after the dialog has closed.
    QTimer::singleShot(0, this, [&wasModal] {
        QWidget *modal = QApplication::activeModalWidget();
        wasModal = modal && modal->objectName() == QLatin1String("frmOptions2");
        if (modal)
            modal->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    RunTallyOptions(nullptr, a.settings, a.state, a.store);
    QVERIFY(wasModal);
    // The default list is split into three boxes on opening and joined again by OK, and has to
    // come out the same.
    QCOMPARE(a.StoredKeys().at(2), QStringLiteral("htm,html,asp,pl,cgi"));
}

QTEST_MAIN(tst_frmOptions2)
#include "tst_frmOptions2.moc"
