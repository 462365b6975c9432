#pragma once
// The analyzer's import handler: shows the progress in PrgFrm through a
// ProgressDialogLink (events at most every ~30 ms, 中止 as a cancel request).
// Questions and error reports go through the prompt seam as the default
// handler asks them (the prompt shows the arrow while they are open).
#include "analyzer/import/ImportHandler.h"
#include "analyzer/import/ProgressDialogLink.h"

namespace quilvo {

class ProgressImportHandler : public ImportHandler {
public:
    // dialog and readCancel (the ReadCancel flag) outlive the handler.
    ProgressImportHandler(PrgFrm &dialog, bool &readCancel);

    static constexpr qint64 kEventInterval = ProgressDialogLink::kEventInterval;

    ProgressReply report(int fileIndex, int fileCount, const QString &path, qint64 storedInFile, qint64 position,
                         qint64 length) override;
    void buildingIndexes() override;
    // No clears ReadCancel and makes 中止 usable again.
    bool confirmCancel() override;

private:
    ProgressDialogLink m_link;
    int m_file = 0; // the file index last reported
};

} // namespace quilvo
