#pragma once
// Opens the tally window of a list window's tally button, modally.
class QWidget;

namespace quilvo {

struct BrowseContext;

// index: 0 "URL集計" (frmSyukei), 1 "ｸﾛｽ集計１" (frmSyukeiC2), 2 "時間帯集計"
// (frmSyukeiG), 3 "ｸﾛｽ集計２" (frmSyukeiC); any other index opens nothing.
// Returns when the window has closed. The hand-over values are in context.view.
void OpenTallyWindow(int index, BrowseContext &context, QWidget *parent);

} // namespace quilvo
