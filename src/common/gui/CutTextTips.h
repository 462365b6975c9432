#pragma once
// Tooltips of a grid only where they add something: a cell or header whose
// text is cut (shown with an ellipsis) shows its model's ToolTipRole text;
// one that shows its whole text shows no tip. GUI thread only.

class QTableView;

namespace quilvo {

// Cells and headers of view end cut texts in an ellipsis and show their tips
// only when cut. view keeps its own delegate for painting.
void ShowTipsOnlyWhenCut(QTableView &view);

} // namespace quilvo
