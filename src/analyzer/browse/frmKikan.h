#pragma once
// The period dialog 期間指定: a range of days within the loaded log and,
// optionally, chosen weekdays. Modal, created for each use. Either 実行
// button writes the period into the view state and accepts the dialog;
// ｷｬﾝｾﾙ and the close box reject it and change nothing. Control arrays carry
// their index in the object name ("Combo10", "Check17", "Command22").
#include "analyzer/browse/PeriodSelection.h"
#include <QDialog>
#include <QStringList>
#include <array>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;

namespace quilvo {

class ViewState;

class frmKikan : public QDialog {
    Q_OBJECT
public:
    // view and logPeriod outlive the dialog.
    frmKikan(ViewState &view, const LogPeriod &logPeriod, QWidget *parent = nullptr);

    QLabel *lbAllDay;
    std::array<QComboBox *, 2> Combo1{};     // 0 start date, 1 end date
    std::array<QCheckBox *, 8> Check1{};     // 0 全曜日, 1..7 Sunday..Saturday
    std::array<QPushButton *, 3> Command2{}; // 実行（指定期間）, 実行（全期間）, ｷｬﾝｾﾙ

private:
    QGridLayout *BuildDateRows();
    QLayout *BuildWeekdayRow();
    QLayout *BuildButtons();
    void Connect();
    void CentreOnScreen();
    void DateSet();
    void SetBoxes(const WeekdayBoxes &boxes);
    WeekdayBoxes Boxes() const;
    void AllWeekdaysClicked(bool ticked);
    void ListChanged(PeriodList changed);
    void RunSpecifiedPeriod();
    void RunWholePeriod();

    ViewState &m_view;
    const LogPeriod m_logPeriod;
    QStringList m_entries;
    // Off while DateSet fills the lists, so that filling them checks nothing.
    bool m_loaded = false;
};

} // namespace quilvo
