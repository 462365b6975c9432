/*
 * Turns byte positions into percentages for the dialog and answers each report from the cancel
 * flag.
 */
#include "analyzer/import/ProgressImportHandler.h"
#include "analyzer/import/PrgFrm.h"

namespace quilvo {
namespace {

int Percent(qint64 position, qint64 length)
{
    // Keeps a zero length away from the division. Below the end the result truncates, so 199 of
    // 200 gives 99.
    if (length <= 0 || position >= length)
        return 100;
    return int(position * 100 / length);
}

} // namespace

ProgressImportHandler::ProgressImportHandler(PrgFrm &dialog, bool &readCancel) : m_link(dialog, readCancel) {}

ProgressReply ProgressImportHandler::report(int fileIndex, int fileCount, const QString &path, qint64 storedInFile,
                                            qint64 position, qint64 length)
{
    // m_file starts at 0, so the first index must differ from 0 for StartFile to run.
    if (fileIndex != m_file) {
        m_file = fileIndex;
        m_link.dialog().StartFile(fileIndex, fileCount, path);
        m_link.RunEvents();
    } else if (m_link.EventsDue() || position >= length) {
        m_link.dialog().ShowProgress(Percent(position, length), storedInFile);
        m_link.RunEvents();
    }
    // Read after the events have run, so a press handled during this call is returned at once.
    return m_link.CancelRequested() ? ProgressReply::CancelRequested : ProgressReply::Continue;
}

void ProgressImportHandler::buildingIndexes()
{
    m_link.dialog().ShowBuildingIndexes();
    m_link.RunEvents();
}

bool ProgressImportHandler::confirmCancel()
{
    return m_link.CancelAnswered(ImportHandler::confirmCancel());
}

} // namespace quilvo
