#pragma once
// The Window menu's arrangements of the child windows that QMdiArea lacks.
// Tiling leaves minimised children where they are and restores maximised ones;
// when the children would be squeezed below their least size, the stack (or
// row) wraps into further ones.

class QMdiArea;

namespace quilvo {

// 上下に並べて表示: each child the full width, stacked one above the other.
void TileStacked(QMdiArea &area);
// 左右に並べて表示: each child the full height, side by side.
void TileSideBySide(QMdiArea &area);
// ｱｲｺﾝの整列: the minimised children in rows along the bottom edge, left to right.
void ArrangeIcons(QMdiArea &area);

} // namespace quilvo
