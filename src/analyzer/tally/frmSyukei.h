#pragma once
// "URL集計表": requests per target URL of the list window's view, the
// busiest first. Opened modally by the list window's "URL集計".
#include "analyzer/tally/TallyWindow.h"

namespace quilvo {

class frmSyukei : public TallyWindow {
    Q_OBJECT
public:
    // Loads and runs the first tally; check unloaded() before showing it.
    frmSyukei(BrowseContext &context, QWidget *parent = nullptr, StoreTalliesOpener server = {});

protected:
    TallyGrid RunTally(TallySource &source, const SqlCondition &filter) override;
    StoreCount StoreTally() const override;
    QString ResultCaption(qint64 rows) const override;

private:
    void layOutPanel();
};

} // namespace quilvo
