#include "analyzer/tally/frmSyukeiC.h"
#include "analyzer/tally/CrossTally.h"
#include "analyzer/tally/TallyTexts.h"

namespace quilvo {

namespace {

constexpr double kPanelTwips = 675;
constexpr int kClientColumnPixels = 130;

TallyWindowKeys Keys()
{
    return {TargetUrlWindow::ClientUrlTally,
            QStringLiteral("SWinSize2"),
            QStringLiteral("SubWidth2"),
            QStringLiteral("SubHeight2"),
            8670,
            5500,
            ColumnWidthSource::FromGrid};
}

} // namespace

frmSyukeiC::frmSyukeiC(BrowseContext &context, QWidget *parent, StoreTalliesOpener server)
    : TallyWindow(context, Keys(), QStringLiteral("ｸﾛｽ集計表(ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ×対象URL)"), parent, std::move(server))
{
    layOutTwoLines(nullptr, kPanelTwips);
    setKeyColumnWidth(kClientColumnPixels);
    Load();
}

TallyGrid frmSyukeiC::RunTally(TallySource &source, const SqlCondition &filter)
{
    return TallyGrid(RunClientUrlTally(source, filter));
}

TallyWindow::StoreCount frmSyukeiC::StoreTally() const
{
    return [](StoreTallies &store, const SqlCondition &filter) { return TallyGrid(store.clientUrlTally(filter)); };
}

QString frmSyukeiC::ResultCaption(qint64 rows) const
{
    return CrossTallyCaption(context().view.CurrentViewKind, context().settings.siteiIp, rows);
}

} // namespace quilvo
