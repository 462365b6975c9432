#pragma once
// The weekday and hour-band tally window "曜日＆時間帯別ｱｸｾｽ集計表": two bar
// charts over the records of the current view narrowed by its target-URL
// condition, as totals or per-day averages. Opened modally from a list
// window; GUI thread only.
#include "analyzer/tally/StoreTallies.h"
#include "analyzer/tally/WeekdayHourTally.h"
#include <QDialog>
#include <array>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace quilvo {

class ChartBox;
class TargetUrlControls;
class TallySource;
struct BrowseContext;

class frmSyukeiG : public QDialog {
    Q_OBJECT
public:
    // context outlives the window. Opens DbName (server: the connected
    // server's tallies instead) and runs the tally at once.
    explicit frmSyukeiG(BrowseContext &context, QWidget *parent = nullptr, StoreTalliesOpener server = {});
    ~frmSyukeiG() override;

    // Runs the tally with the current target and display mode.
    void Jiko();

    // What the charts show since the last run.
    const WeekdayHourValues &values() const { return m_values; }

    // Stores the specified-URL history, then closes.
    void done(int result) override;

signals:
    // "出力" was pressed: the output command shows its dialog for this window.
    void outputRequested();

private:
    void buildControls();
    void openDatabase();
    TallyTarget currentTarget();
    void showValues(const WeekdayHourValues &values);

    BrowseContext &m_context;
    std::unique_ptr<TallySource> m_source;
    StoreTalliesOpener m_server;
    WeekdayHourValues m_values;

    QLabel *lbYobi;
    QLabel *lbAv;
    QPushButton *cmdPrn;
    QPushButton *cmdCancel;
    QPushButton *cmdSh;
    QGroupBox *Frame1;
    std::array<QLabel *, 2> Label1{};
    std::array<QComboBox *, 2> cmbTarget{};
    std::array<QRadioButton *, 2> Option1{};
    ChartBox *weekdayChart; // Picture1(1)
    ChartBox *hourChart;    // Picture1(0)
    TargetUrlControls *m_target = nullptr;
    std::array<QLabel *, 7> lbCnt{};
    std::array<QLabel *, 24> lbCnt2{};
};

} // namespace quilvo
