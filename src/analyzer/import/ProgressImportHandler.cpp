#include "analyzer/import/ProgressImportHandler.h"
#include "analyzer/import/PrgFrm.h"
#include <QApplication>
#include <QPushButton>

namespace quilvo {
namespace {

int Percent(qint64 position, qint64 length)
{
    if (length <= 0 || position >= length)
        return 100;
    return int(position * 100 / length);
}

} // namespace

ProgressImportHandler::ProgressImportHandler(PrgFrm &dialog, bool &readCancel)
    : m_dialog(dialog), m_readCancel(readCancel)
{
    m_cancelConnection = QObject::connect(&dialog, &PrgFrm::cancelRequested, &dialog, [this] { OnCancelRequested(); });
    m_sinceEvents.start();
}

ProgressImportHandler::~ProgressImportHandler()
{
    QObject::disconnect(m_cancelConnection);
}

ProgressReply ProgressImportHandler::report(int fileIndex, int fileCount, const QString &path, qint64 storedInFile,
                                            qint64 position, qint64 length)
{
    if (fileIndex != m_file) {
        m_file = fileIndex;
        m_dialog.StartFile(fileIndex, fileCount, path);
        RunEvents();
    } else if (m_sinceEvents.hasExpired(kEventInterval) || position >= length) {
        m_dialog.ShowProgress(Percent(position, length), storedInFile);
        RunEvents();
    }
    return m_readCancel ? ProgressReply::CancelRequested : ProgressReply::Continue;
}

void ProgressImportHandler::buildingIndexes()
{
    m_dialog.ShowBuildingIndexes();
    RunEvents();
}

bool ProgressImportHandler::confirmCancel()
{
    const bool cancel = ImportHandler::confirmCancel();
    if (!cancel) {
        m_readCancel = false;
        m_dialog.EnableCancel();
        RunEvents();
    }
    return cancel;
}

void ProgressImportHandler::OnCancelRequested()
{
    m_readCancel = true;
}

void ProgressImportHandler::RunEvents()
{
    QCoreApplication::processEvents();
    m_sinceEvents.restart();
}

} // namespace quilvo
