#pragma once
// The analyzer's import handler: shows the progress in PrgFrm and lets window
// events run at most every ~30 ms, so a long import keeps the windows
// responsive without being slowed by them; turns 中止 into a cancel request.
// Questions and error reports go through the prompt seam as the default
// handler asks them (the prompt shows the arrow while they are open).
#include "analyzer/import/ImportHandler.h"
#include <QElapsedTimer>
#include <QMetaObject>

namespace quilvo {

class PrgFrm;

class ProgressImportHandler : public ImportHandler {
public:
    // dialog and readCancel (the ReadCancel flag) outlive the handler.
    ProgressImportHandler(PrgFrm &dialog, bool &readCancel);
    ~ProgressImportHandler() override;
    ProgressImportHandler(const ProgressImportHandler &) = delete;
    ProgressImportHandler &operator=(const ProgressImportHandler &) = delete;

    // Interval between two runs of the event loop during the import, in ms.
    static constexpr qint64 kEventInterval = 30;

    ProgressReply report(int fileIndex, int fileCount, const QString &path, qint64 storedInFile, qint64 position,
                         qint64 length) override;
    void buildingIndexes() override;
    // No clears ReadCancel and makes 中止 usable again.
    bool confirmCancel() override;

private:
    void OnCancelRequested();
    void RunEvents();

    PrgFrm &m_dialog;
    bool &m_readCancel;
    int m_file = 0; // the file index last reported
    QElapsedTimer m_sinceEvents;
    QMetaObject::Connection m_cancelConnection;
};

} // namespace quilvo
