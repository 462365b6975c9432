#pragma once
// The analyzer's merge handler: the file being merged and a bar over the
// files in PrgFrm, 中止 as a cancel request, the refusal questions, the cancel
// question and the error report through the prompt seam. GUI thread only.
#include "analyzer/import/ProgressDialogLink.h"
#include "analyzer/logdb/DatabaseMerge.h"

namespace quilvo {

class ProgressMergeHandler : public MergeHandler {
public:
    // dialog and readCancel (the ReadCancel flag) outlive the handler.
    ProgressMergeHandler(PrgFrm &dialog, bool &readCancel);

    bool report(int counter, int total, const QString &path, bool merged) override;
    // No clears ReadCancel and makes 中止 usable again.
    bool confirmCancel() override;
    bool refused(const QString &path, MdbKind kind) override;
    ErrorAction failed(const MergeFailure &failure) override;

private:
    ProgressDialogLink m_link;
};

} // namespace quilvo
