/*
 * Finds the stop that holds the focus, then walks the other stops from there, wrapping round, and
 * focuses the first shown and enabled one.
 */
#include "ui/TabCycle.h"

#include <QApplication>
#include <QWidget>

bool TabCycle::move(bool next) const {
    const QWidget* focus = QApplication::focusWidget();
    const qsizetype count = m_stops.size();
    qsizetype at = -1;
    for (qsizetype i = 0; focus && i < count && at < 0; ++i) {
        const QWidget* stop = m_stops.at(i);
        if (stop && (stop == focus || stop->isAncestorOf(focus)))
            at = i;
    }
    if (at < 0)
        return false;
    for (qsizetype step = 1; step < count; ++step) {
        // Adding count - step keeps the remainder non-negative going backwards: with 4 stops at
        // index 1, steps 1, 2 and 3 reach 0, 3 and 2.
        QWidget* stop = m_stops.at((at + (next ? step : count - step)) % count);
        if (stop && stop->isVisible() && stop->isEnabled()) {
            stop->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;  // the only stop there is keeps the focus
}
