#include "analyzer/tally/frmSyukeiC2.h"
#include "analyzer/tally/CrossTally.h"
#include "analyzer/tally/TallyTexts.h"
#include "analyzer/tally/TimeUnit.h"
#include <QComboBox>

namespace quilvo {

namespace {

constexpr double kPanelTwips = 675;
constexpr int kUrlColumnPixels = 200;

TallyWindowKeys Keys()
{
    return {TargetUrlWindow::UrlTimeTally,
            QStringLiteral("SWinSize3"),
            QStringLiteral("SubWidth3"),
            QStringLiteral("SubHeight3"),
            8670,
            5500,
            ColumnWidthSource::FromGrid};
}

} // namespace

frmSyukeiC2::frmSyukeiC2(BrowseContext &context, QWidget *parent, StoreTalliesOpener server)
    : TallyWindow(context, Keys(), QStringLiteral("ｸﾛｽ集計表(対象URL×接続日時)"), parent, std::move(server)),
      cmbDate(new QComboBox(this))
{
    cmbDate->setToolTip(QStringLiteral("接続日時の集計方式を選択"));
    cmbDate->addItems(TimeUnitTexts());
    cmbDate->setCurrentIndex(int(DefaultTimeUnit(context.view.LogSpanDays)));
    layOutTwoLines(cmbDate, kPanelTwips);
    setKeyColumnWidth(kUrlColumnPixels);
    Load();
    connect(cmbDate, &QComboBox::currentIndexChanged, this, &frmSyukeiC2::Jiko);
}

TallyGrid frmSyukeiC2::RunTally(TallySource &source, const SqlCondition &filter)
{
    return TallyGrid(RunUrlTimeTally(source, filter, chosenUnit()));
}

TallyWindow::StoreCount frmSyukeiC2::StoreTally() const
{
    return [unit = chosenUnit()](StoreTallies &store, const SqlCondition &filter) {
        return TallyGrid(store.urlTimeTally(filter, unit));
    };
}

TimeUnit frmSyukeiC2::chosenUnit() const
{
    return TimeUnitAt(cmbDate->currentIndex()).value_or(TimeUnit::Hour);
}

QString frmSyukeiC2::ResultCaption(qint64 rows) const
{
    return CrossTallyCaption(context().view.CurrentViewKind, context().settings.siteiIp, rows);
}

} // namespace quilvo
