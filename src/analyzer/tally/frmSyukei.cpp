#include "analyzer/tally/frmSyukei.h"
#include "common/Twips.h"
#include "analyzer/tally/TallyTexts.h"
#include "analyzer/tally/UrlTally.h"
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace quilvo {

namespace {

constexpr double kPanelTwips = 1275;
constexpr int kUrlColumnPixels = 200;

TallyWindowKeys Keys()
{
    return {TargetUrlWindow::UrlTally,
            QStringLiteral("SWinSize1"),
            QStringLiteral("SubWidth"),
            QStringLiteral("SubHeight"),
            4830,
            5500,
            ColumnWidthSource::Stored};
}

} // namespace

frmSyukei::frmSyukei(BrowseContext &context, QWidget *parent, StoreTalliesOpener server)
    : TallyWindow(context, Keys(), QStringLiteral("URL集計表"), parent, std::move(server))
{
    layOutPanel();
    setKeyColumnWidth(kUrlColumnPixels);
    setStretchColumn(0);
    Load();
}

void frmSyukei::layOutPanel()
{
    auto *lines = new QGridLayout(panel());
    lines->setContentsMargins(4, 4, 4, 4);
    lines->setSpacing(4);
    lines->addWidget(lbYobi, 0, 0, 1, 4);
    lines->addWidget(Label1[0], 1, 0, 1, 4);
    lines->addWidget(Label1[1], 2, 0);
    lines->addWidget(cmbTarget[0], 2, 1);
    lines->addWidget(cmdSh, 2, 2, Qt::AlignLeft);
    lines->addWidget(cmdPrn, 2, 3);
    lines->addWidget(Label1[2], 3, 0);
    lines->addWidget(cmbTarget[1], 3, 1, 1, 2);
    lines->addWidget(cmdCancel, 3, 3);
    // Column 2 takes the spare width, which keeps cmdPrn and cmdCancel at the right edge.
    lines->setColumnStretch(2, 1);
    panel()->setMinimumHeight(TwipsToPixels(kPanelTwips, logicalDpiY()));
}

TallyGrid frmSyukei::RunTally(TallySource &source, const SqlCondition &filter)
{
    return TallyGrid(RunUrlTally(source, filter));
}

TallyWindow::StoreCount frmSyukei::StoreTally() const
{
    return [](StoreTallies &store, const SqlCondition &filter) { return TallyGrid(store.urlTally(filter)); };
}

QString frmSyukei::ResultCaption(qint64 rows) const
{
    return UrlTallyCaption(context().view.CurrentViewKind, context().settings.siteiIp, rows);
}

} // namespace quilvo
