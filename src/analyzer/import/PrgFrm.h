#pragma once
// The import's progress dialog: the file counter, the file being read with its
// stored-row count, a per-file progress bar and the 中止 button; for the merge
// of database files, the file being merged and a bar over the files. Shown modeless
// (it blocks the other windows, it does not block its caller) while the main
// window is disabled; it has no close box and ignores Esc. GUI thread only.
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace quilvo {

class PrgFrm : public QDialog {
    Q_OBJECT
public:
    // owner: the window the dialog is centred on and kept above (not the Qt
    // parent, so that disabling the owner leaves the dialog usable).
    explicit PrgFrm(QWidget *owner);

    // Shows the dialog centred on its owner, Label2 reading "読込ﾌｧｲﾙ数".
    void ShowCentred();
    // A file starts: counter (1-based, skipped files included) of count.
    void StartFile(int counter, int count, const QString &path);
    // The merge of count database files: its caption, and the bar counting the files merged.
    void ShowMergeStart(int count);
    // Database file counter of count is being merged; the bar keeps its value.
    void StartMergeFile(int counter, int count, const QString &path);
    // Database file counter is merged (or skipped).
    void ShowFilesDone(int counter);
    // percent 0..100 of the current file; stored: its stored rows so far.
    void ShowProgress(int percent, qint64 stored);
    // The index step: its text, and 中止 disabled for good.
    void ShowBuildingIndexes();
    // The cancel question was answered No: 中止 is usable again.
    void EnableCancel();
    bool CancelPressed() const { return m_cancelPressed; }

    QLabel *Label1;
    QLabel *Label2;
    QProgressBar *PrgBar;
    QPushButton *Command1;

signals:
    // 中止 was pressed; the button is disabled until EnableCancel().
    void cancelRequested();

public slots:
    // No close box: Esc does nothing either.
    void reject() override {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void OnCommand1();
    // Caption, Label2 and Label1 for file counter of count.
    void ShowFile(const QString &captionStem, int counter, int count, const QString &path);
    QString ReadingText(const QString &countText) const;

    QWidget *m_owner;
    QString m_path;
    QString m_shownPath; // m_path elided to Label1's width
    bool m_cancelPressed = false;
};

} // namespace quilvo
