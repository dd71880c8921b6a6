#include "examroom/GridCell.h"

#include "ui/FocusFrame.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <cstdlib>
#include <limits>

GridCell::GridCell(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setAccessibleName(caption);
    // A click leaves the focus where it was, in the page; Tab reaches the cell.
    setFocusPolicy(Qt::TabFocus);
    // The exam room is a dialog: a cell that once had the focus must not become the button
    // that Enter presses from anywhere else in the room.
    setAutoDefault(false);
}

GridCell* GridCell::neighbour(const QList<GridCell*>& cells, GridCell* from, int key) {
    const qsizetype at = cells.indexOf(from);
    if (at < 0)
        return from;
    switch (key) {
        case Qt::Key_Left:
            return at > 0 ? cells.at(at - 1) : from;
        case Qt::Key_Right:
            return at + 1 < cells.size() ? cells.at(at + 1) : from;
        case Qt::Key_Up:
        case Qt::Key_Down:
            break;
        default:
            return from;
    }
    // The cells of one row share their top; the row above or below is the nearest top on
    // that side, and in it the cell nearest in column.
    const bool up = key == Qt::Key_Up;
    int row = up ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    for (GridCell* cell : cells) {
        const int y = cell->y();
        if (up ? (y < from->y() && y > row) : (y > from->y() && y < row))
            row = y;
    }
    GridCell* best = from;
    int bestDistance = std::numeric_limits<int>::max();
    const int x = from->geometry().center().x();
    for (GridCell* cell : cells) {
        if (cell->y() != row)
            continue;
        const int distance = std::abs(cell->geometry().center().x() - x);
        if (distance < bestDistance) {
            best = cell;
            bestDistance = distance;
        }
    }
    return best;
}

void GridCell::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        FocusFrame::paint(painter, rect());
    }
}

void GridCell::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !event->isAutoRepeat()) {
        event->accept();
        click();
        return;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) {
        // Taken at the edge of the grid too, so that the column does not scroll away.
        event->accept();
        if (!parentWidget())
            return;
        const QList<GridCell*> cells =
            parentWidget()->findChildren<GridCell*>(QString(), Qt::FindDirectChildrenOnly);
        GridCell* next = neighbour(cells, this, key);
        if (next != this)
            next->setFocus(Qt::TabFocusReason);
        return;
    }
    QPushButton::keyPressEvent(event);
}

void GridCell::focusInEvent(QFocusEvent* event) {
    QPushButton::focusInEvent(event);
    // The grid scrolls: the cell with the focus is brought into view.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
            scroll->ensureWidgetVisible(this, 0, 10);
            break;
        }
    }
}
