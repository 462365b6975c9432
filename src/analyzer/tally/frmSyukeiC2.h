#pragma once
// "ｸﾛｽ集計表(対象URL×接続日時)": one row per URL, one column per occurring
// unit of time chosen in cmbDate. Opened modally by the list window's
// "ｸﾛｽ集計１".
#include "analyzer/tally/TallyWindow.h"

namespace quilvo {

class frmSyukeiC2 : public TallyWindow {
    Q_OBJECT
public:
    // Loads with the unit for LogSpanDays and runs the first tally; check
    // unloaded() before showing it.
    frmSyukeiC2(BrowseContext &context, QWidget *parent = nullptr, StoreTalliesOpener server = {});

    QComboBox *cmbDate; // the seven time units; choosing one runs the tally

protected:
    TallyGrid RunTally(TallySource &source, const SqlCondition &filter) override;
    StoreCount StoreTally() const override;
    QString ResultCaption(qint64 rows) const override;

private:
    TimeUnit chosenUnit() const;
};

} // namespace quilvo
