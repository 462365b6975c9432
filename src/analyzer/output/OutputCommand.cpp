#include "analyzer/output/OutputCommand.h"
#include "analyzer/browse/BrowseContext.h"
#include "analyzer/browse/DataGrid.h"
#include "analyzer/browse/LogListModel.h"
#include "analyzer/browse/frmDataGrid.h"
#include "analyzer/output/ChartCsvWriter.h"
#include "analyzer/output/CsvProgress.h"
#include "analyzer/output/GridCsvWriter.h"
#include "analyzer/output/ListCsvSource.h"
#include "analyzer/output/ModelCsvSource.h"
#include "analyzer/output/ServerListCsvSource.h"
#include "analyzer/output/frmCSV.h"
#include "analyzer/tally/TallyGridModel.h"
#include "analyzer/tally/TallySource.h"
#include "analyzer/tally/TallyWindow.h"
#include "analyzer/tally/frmSyukeiG.h"
#include "common/ErrorReport.h"
#include <QCoreApplication>

namespace quilvo {

namespace {

QList<int> VisibleColumns(const QTableView &grid)
{
    // Holds model column numbers in model order, even if the user has moved columns on the screen.
    // Four columns with number 1 hidden give 0, 2, 3.
    QList<int> columns;
    for (int i = 0; i < grid.model()->columnCount(); ++i)
        if (!grid.isColumnHidden(i))
            columns.append(i);
    return columns;
}

// The Esc request of a window that has one (list and grid tally windows).
template <class Window> OutputCancelFlag CancelFlagOf(Window &window)
{
    // Both functions hold a reference to the window, so the flag must not be used after the window
    // is gone.
    return {[&window] { return window.outputCancelRequested(); },
            [&window](bool requested) { window.setOutputCancelRequested(requested); }};
}

} // namespace

OutputCommand::OutputCommand(BrowseContext &context, ShellOpener open, HardCopy hardCopy)
    : m_context(context), m_open(std::move(open)), m_hardCopy(std::move(hardCopy))
{
}

void OutputCommand::Run(QWidget &window)
{
    {
        frmCSV dialog(m_state, m_context.settings, m_context.store, &window);
        // The result of exec() is not needed, because the choice in m_state tells what to do. The
        // block destroys the dialog before the window repaints.
        dialog.exec();
    }
    QCoreApplication::processEvents(); // the window repaints where the dialog was
    switch (m_state.choice) {
    case OutputChoice::HardCopy:
        if (m_hardCopy)
            RunStep([&] { m_hardCopy(window); });
        break;
    case OutputChoice::CsvFile:
        // RunStep may call this again for a retry. WriteCsv creates its source and progress
        // objects on each call, so nothing is carried over from the failed attempt.
        RunStep([&] { WriteCsv(window); });
        break;
    case OutputChoice::Nothing:
        break;
    }
}

void OutputCommand::WriteCsv(QWidget &window)
{
    const CsvHeadings headings = m_state.CsvHeading ? CsvHeadings::With : CsvHeadings::Without;
    const QString &path = m_state.CsvFileName;
    if (auto *list = qobject_cast<frmDataGrid *>(&window); list && list->server()) {
        CsvProgress progress(*list, CancelFlagOf(*list), path);
        ServerListCsvSource source(*list->server(), list->listFilter(), list->model()->query().sort,
                                   VisibleColumns(*list->grid()), list->model()->rowCount(), [&progress] {
                                       // The server sorts before the first row: the dialog shows meanwhile.
                                       if (!progress.isVisible())
                                           progress.show();
                                       QCoreApplication::processEvents();
                                   });
        WriteGridCsv(source, path, headings, progress, m_open);
    } else if (list) {
        TallySource db(m_context.app.DbName);
        ListCsvSource source(db, list->model()->query(), VisibleColumns(*list->grid()), list->model()->rowCount());
        CsvProgress progress(*list, CancelFlagOf(*list), path);
        WriteGridCsv(source, path, headings, progress, m_open);
    } else if (auto *tally = qobject_cast<TallyWindow *>(&window)) {
        ModelCsvSource source(*tally->model(), VisibleColumns(*tally->grid()));
        CsvProgress progress(*tally, CancelFlagOf(*tally), path);
        WriteGridCsv(source, path, headings, progress, m_open);
    } else if (auto *chart = qobject_cast<frmSyukeiG *>(&window)) {
        WriteChartCsv(chart->values(), path, headings);
    }
}

} // namespace quilvo
