/*
 * Shows how far a CSV write has come and passes on the user's wish to stop it. The writer calls
 * poll from its own loop on the GUI thread; poll updates the window, lets waiting events run and
 * returns whether a stop was requested. The button and Esc both go through reject, which only sets
 * the shared flag.
 */
#include "analyzer/output/CsvProgress.h"
#include "analyzer/import/ImportTexts.h"
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace quilvo {

CsvProgress::CsvProgress(QWidget &window, OutputCancelFlag cancel, const QString &path)
    : QDialog(&window, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      lbCaption(new QLabel(QStringLiteral("CSVﾌｧｲﾙ出力中......"), this)), lbFile(new QLabel(path, this)),
      lbCount(new QLabel(this)), PrgBar(new QProgressBar(this)), cmdStop(new QPushButton(QStringLiteral("中止"), this)),
      m_cancel(std::move(cancel))
{
    setObjectName(QStringLiteral("CsvProgress"));
    setWindowTitle(QStringLiteral("CSV出力中"));
    setWindowModality(Qt::ApplicationModal);
    PrgBar->setRange(0, 100);
    lbFile->setMinimumWidth(360);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbCaption);
    layout->addWidget(lbFile);
    layout->addWidget(lbCount);
    layout->addWidget(PrgBar);
    layout->addWidget(cmdStop, 0, Qt::AlignRight);
    connect(cmdStop, &QPushButton::clicked, this, &CsvProgress::reject);
    m_cancel.set(false);
}

bool CsvProgress::poll(qint64 done, qint64 total)
{
    if (!isVisible())
        show();
    lbCount->setText(CountText(done) + QStringLiteral(" / ") + CountText(total) + QStringLiteral(" 件"));
    // Multiplied before dividing, to keep the fraction: 150 of 400 gives 15000 / 400 = 37. A total
    // of 0 shows 0 instead of dividing by it.
    PrgBar->setValue(total > 0 ? int(done * 100 / total) : 0);
    // Clicks and keys are handled here, before the flag is read, so a stop pressed since the last
    // poll counts at once.
    QCoreApplication::processEvents();
    const bool requested = m_cancel.isSet();
    // Cleared once read, so each request is reported a single time.
    m_cancel.set(false);
    return requested;
}

void CsvProgress::reject()
{
    m_cancel.set(true);
}

} // namespace quilvo
