#pragma once

#include <QSize>
#include <functional>

class QWidget;

// Where the program's own windows come up on the desktop. Every rule works from the
// window manager's frame, which a window only has once it is on screen: the placing runs
// again when the window's own move and resize events say the frame has come or changed,
// never by asking again and again.
class WindowPlacement {
public:
    // Resizes `window` to `size` (smaller where the screen is) and centres it over `owner`'s
    // frame, inside the work area of the owner's screen with room for a title bar above.
    static void centreOver(QWidget* window, const QWidget* owner, QSize size);
    // The window with its frame takes its screen's whole work area. Window managers refuse
    // to maximise a window without a maximise box, so such a window fills the screen itself.
    static void fillWorkArea(QWidget* window);
    // fillWorkArea() again whenever the shown window is framed, moved or resized.
    static void keepFillingWorkArea(QWidget* window);
    // Calls `place` each time the window manager has framed `window` anew: its frame appears
    // or changes. Without a window manager no frame ever comes, and `place` never runs.
    static void whenFramed(QWidget* window, std::function<void()> place);
};
