#pragma once

#include <QList>
#include <QPushButton>

// A cell of the exam room's answer grid, named by the caption of its entry. It is reached
// with Tab; the arrow keys move the focus to a neighbouring cell (left and right: the cell
// before or after it in paper order; up and down: the nearest cell of the row above or
// below); Enter or the space bar opens its entry as a click does. A frame shows the focus
// over the cell's colour, whatever its state.
class GridCell : public QPushButton {
    Q_OBJECT
public:
    GridCell(const QString& caption, QWidget* parent);

    // Where an arrow key takes the focus from `from` among `cells`, given in paper order:
    // `from` itself at the edge of the grid.
    static GridCell* neighbour(const QList<GridCell*>& cells, GridCell* from, int key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
};
