#pragma once
// "ｸﾛｽ集計表(ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ×対象URL)": one row per client address, one
// column per URL. Opened modally by the list window's "ｸﾛｽ集計２".
#include "analyzer/tally/TallyWindow.h"

namespace quilvo {

class frmSyukeiC : public TallyWindow {
    Q_OBJECT
public:
    // Loads and runs the first tally; check unloaded() before showing it.
    frmSyukeiC(BrowseContext &context, QWidget *parent = nullptr, StoreTalliesOpener server = {});

protected:
    TallyGrid RunTally(TallySource &source, const SqlCondition &filter) override;
    StoreCount StoreTally() const override;
    QString ResultCaption(qint64 rows) const override;
};

} // namespace quilvo
