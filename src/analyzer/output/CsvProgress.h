#pragma once
// The progress of a long CSV write, shown once the write has run for a
// moment: what it does, the file, the rows written of all and a bar, in a small window
// modal over the application, so that nothing changes the rows being
// written. Its Esc and its 中止 button set the exporting window's
// output-cancel request, as the window's own Esc does. GUI thread only.
#include "analyzer/output/GridCsvWriter.h"
#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace quilvo {

// The exporting window's output-cancel request.
struct OutputCancelFlag {
    std::function<bool()> isSet;
    std::function<void(bool)> set;
};

class CsvProgress : public QDialog, public CsvWriteMonitor {
    Q_OBJECT
public:
    // window: the exporting window, which outlives this object. The request
    // is cleared now, before the write starts.
    CsvProgress(QWidget &window, OutputCancelFlag cancel, const QString &path);

    bool poll(qint64 done, qint64 total) override;
    void finish() override { hide(); }

    // Esc: the cancel request; the window stays until the write ends.
    void reject() override;

    QLabel *lbCaption;
    QLabel *lbFile;
    QLabel *lbCount;
    QProgressBar *PrgBar;
    QPushButton *cmdStop;

private:
    OutputCancelFlag m_cancel;
};

} // namespace quilvo
