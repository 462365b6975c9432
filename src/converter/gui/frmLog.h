#pragma once
// "ﾛｸﾞﾌｧｲﾙをｺﾝﾊﾞｰﾄ": converts chosen log files, or all files of a type in a
// directory, at once with a conversion type for this run only.
#include "converter/ConversionTypes.h"
#include "converter/ConverterSettings.h"
#include "converter/ConvlogCommand.h"
#include <QDialog>
#include <array>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace quilvo::converter {

class DirListBox;
class DriveListBox;
class FileListBox;

class frmLog : public QDialog {
    Q_OBJECT
public:
    // settings: the confirmed settings (convtyp preselected, loglocate shown,
    // convlocate receives the results); setup: where convlog.exe lies.
    frmLog(VerType verType, const ConverterSettings &settings, const ConvlogSetup &setup, QWidget *parent);

    std::array<QLabel *, 4> Label1;
    QLabel *lbTyp;
    QComboBox *cmbTp;
    QLabel *lbConv;
    DriveListBox *Drive1;
    DirListBox *Dir1;
    QComboBox *Combo1;
    FileListBox *File1;
    std::array<QRadioButton *, 2> Option1; // 個別選択, 全て
    std::array<QPushButton *, 2> cmd;      // 実行, ｷｬﾝｾﾙ
    QLabel *Label2;

public slots:
    void reject() override;

private:
    void BuildControls();
    void LayOut();
    void TypeChosen(int index);
    void FileTypeChosen(int index);
    void Run();

    VerType m_verType;
    QString m_convLocate;
    ConvlogSetup m_setup;
    bool m_running = false;
};

// Shows frmLog modally over owner.
void RunManualDialog(VerType verType, const ConverterSettings &settings, const ConvlogSetup &setup,
                     QWidget *owner);

} // namespace quilvo::converter
