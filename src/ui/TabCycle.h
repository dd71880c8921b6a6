#pragma once

#include <QList>

class QWidget;

// Tab and Shift+Tab through a window's stops in a fixed reading order, round and round. The
// order is kept here rather than in Qt's focus chain: the browser makes the widget it draws a
// page into anew as pages load, and each new one would join the chain at its end. The window
// calls move() from its focusNextPrevChild(), which Tab at a page's last control reaches too.
class TabCycle {
public:
    // A stop holds the focus when it or a widget inside it (the page's drawing widget inside
    // its view) has it.
    void setStops(QList<QWidget*> stops) { m_stops = std::move(stops); }
    // Moves the focus to the next (or previous) shown and enabled stop. False when the focus
    // is in none of the stops: the window's own order applies.
    bool move(bool next) const;

private:
    QList<QWidget*> m_stops;
};
