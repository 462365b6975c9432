#pragma once
// The read-only grid of a list window. Page Up and Page Down move by the rows
// in view less 2, Up and Down by one row, Left and Right do nothing; every
// other key (Esc among them) goes on to the window.
#include <QTableView>

namespace quilvo {

class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);

    // True for the six paging keys (Page Up, Page Down and the four arrows).
    static bool IsPagingKey(int key);
    // Whether a key pressed in target, a control of the grid's window, goes
    // to the grid instead: the paging keys without modifiers (Alt+Down still
    // opens a list), except Left and Right in a text box, where they move the
    // text cursor.
    static bool TakesPreviewedKey(const QWidget &target, const QKeyEvent &key);
    // Moves the current row for a paging key; other keys do nothing.
    void pageKey(int key);
    // Rows that fit in the viewport (at least 1).
    int visibleRows() const;
    // Pixels that show column's header text and sample in full.
    int fittingColumnWidth(int column, const QString &sample) const;
    // Room for the header and a few rows, so that a window at its least size
    // (or tiled with many others) still lists records.
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void moveRows(int delta);
};

} // namespace quilvo
