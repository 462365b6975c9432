#pragma once
// Opens the tally window of a list window's tally button, modally.
#include "analyzer/tally/StoreTallies.h"
#include <functional>

class QWidget;

namespace quilvo {

struct BrowseContext;

// index: 0 "URL集計" (frmSyukei), 1 "ｸﾛｽ集計１" (frmSyukeiC2), 2 "時間帯集計"
// (frmSyukeiG), 3 "ｸﾛｽ集計２" (frmSyukeiC); any other index opens nothing.
// Returns when the window has closed. The hand-over values are in context.view.
// output runs the output command for the window when its "出力" is pressed
// (the output command sits above the tallies). server: the connected
// server's tallies; empty: the database file's.
void OpenTallyWindow(int index, BrowseContext &context, QWidget *parent,
                     const std::function<void(QWidget &window)> &output, const StoreTalliesOpener &server = {});

} // namespace quilvo
