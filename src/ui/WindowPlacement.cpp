#include "ui/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {
// Room left above a window for the title bar a window manager adds.
constexpr int kTitleRoom = 30;

QMargins frameOf(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

const QScreen* screenOf(const QWidget* window) {
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

// Watches one window's own events for a change of its frame: the widget's show, move and
// resize, and its native window's exposure, which comes once the window manager has mapped
// the frame. The frame is read after the event, when Qt has taken it in.
class FrameWatch : public QObject {
public:
    FrameWatch(QWidget* window, std::function<void()> place)
        : QObject(window), m_window(window), m_place(std::move(place)) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == m_window && type == QEvent::Show && m_window->windowHandle() &&
            m_window->windowHandle() != m_handle) {
            m_handle = m_window->windowHandle();
            m_handle->installEventFilter(this);
        }
        const bool widgetEvent =
            watched == m_window &&
            (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize);
        const bool windowEvent = watched == m_handle && type == QEvent::Expose;
        if ((widgetEvent || windowEvent) && !m_checkQueued) {
            m_checkQueued = true;
            QTimer::singleShot(0, this, [this] {
                m_checkQueued = false;
                check();
            });
        }
        return false;
    }

private:
    void check() {
        const QWindow* handle = m_window->windowHandle();
        const QMargins frame = handle ? handle->frameMargins() : QMargins();
        if (!m_window->isVisible() || frame.isNull() || frame == m_seen)
            return;
        m_seen = frame;
        m_place();
    }

    QWidget* m_window;
    QPointer<QWindow> m_handle;
    std::function<void()> m_place;
    QMargins m_seen;
    bool m_checkQueued = false;
};

// Puts a window that has been moved or resized back onto the whole work area.
class WorkAreaKeeper : public QObject {
public:
    explicit WorkAreaKeeper(QWidget* window) : QObject(window), m_window(window) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == m_window && (type == QEvent::Move || type == QEvent::Resize) &&
            m_window->isVisible() && !m_window->isMinimized() && !m_queued) {
            m_queued = true;
            QTimer::singleShot(0, this, [this] {
                m_queued = false;
                WindowPlacement::fillWorkArea(m_window);
            });
        }
        return false;
    }

private:
    QWidget* m_window;
    bool m_queued = false;
};
}  // namespace

void WindowPlacement::centreOver(QWidget* window, const QWidget* owner, QSize size) {
    const QWidget* over = owner ? owner->window() : nullptr;
    const QScreen* screen = screenOf(over ? over : window);
    const QRect room = screen ? screen->availableGeometry() : QRect(QPoint(), size);
    size = size.boundedTo(room.size() - QSize(20, kTitleRoom + 10));
    window->resize(size);
    const QRect centre = over ? over->frameGeometry() : room;
    QPoint at = centre.center() - QPoint(size.width() / 2, size.height() / 2);
    at.setX(std::clamp(at.x(), room.left(), room.right() - size.width()));
    at.setY(std::clamp(at.y(), room.top(), room.bottom() - size.height() - kTitleRoom));
    window->move(at);
}

void WindowPlacement::fillWorkArea(QWidget* window) {
    const QScreen* screen = screenOf(window);
    if (!screen)
        return;
    // The frame goes around the window: the window itself takes the work area less the
    // frame. Before the window manager has framed it, and without one, there is none.
    const QRect target = screen->availableGeometry().marginsRemoved(frameOf(window));
    if (window->geometry() != target)
        window->setGeometry(target);
}

void WindowPlacement::keepFillingWorkArea(QWidget* window) {
    new WorkAreaKeeper(window);
}

void WindowPlacement::whenFramed(QWidget* window, std::function<void()> place) {
    new FrameWatch(window, std::move(place));
}
