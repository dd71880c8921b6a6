#pragma once

#include "ui/BrowserPage.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <memory>

// The tests' synchronous view of a page: each call is queued like any of the program's
// and waited for here, in the test, never in the program.
namespace PageWait {

// Waits until `ready` holds, handling events meanwhile; false after `timeoutMs`.
template <typename Ready>
bool until(Ready ready, int timeoutMs = 15000) {
    QElapsedTimer clock;
    clock.start();
    // Wakes the wait now and then to look at the clock; otherwise it returns as soon as the
    // event that makes `ready` true has been handled.
    QTimer wake;
    wake.start(20);
    while (!ready()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Runs a script in the page's own world (where the page's functions live) and returns its
// result.
inline QVariant run(BrowserPage* page, const QString& script,
                    quint32 world = QWebEngineScript::MainWorld, int timeoutMs = 15000) {
    auto result = std::make_shared<std::pair<bool, QVariant>>(false, QVariant());
    page->run(
        script,
        [result](const QVariant& v) {
            *result = {true, v};
        },
        world);
    until([&] { return result->first; }, timeoutMs);
    return result->second;
}

inline bool load(BrowserPage* page) {
    auto result = std::make_shared<std::pair<bool, bool>>(false, false);
    page->loadHostPage([result](bool ok) { *result = {true, ok}; });
    until([&] { return result->first; });
    return result->second;
}

// Everything queued on the page so far is through.
inline bool settled(BrowserPage* page, int timeoutMs = 15000) {
    auto done = std::make_shared<bool>(false);
    page->then([done] { *done = true; });
    return until([&] { return *done; }, timeoutMs);
}

// The window's commands and its page's calls are all through.
template <typename Window>
bool idle(Window* window, int timeoutMs = 15000) {
    // The main window's inputs are its practice view's.
    if constexpr (requires { window->practice(); })
        return idle(window->practice(), timeoutMs);
    else
        return until([&] { return !window->busy() && window->page()->isIdle(); }, timeoutMs);
}

inline QString value(BrowserPage* page, const QString& id) {
    return run(page, QStringLiteral("(function(e){return e?String(e.value):'';})"
                                    "(document.getElementById(%1))")
                         .arg(BrowserPage::jsonString(id)))
        .toString();
}

inline bool checked(BrowserPage* page, const QString& id) {
    return run(page, QStringLiteral("(function(e){return !!(e&&e.checked);})"
                                    "(document.getElementById(%1))")
                         .arg(BrowserPage::jsonString(id)))
        .toBool();
}

inline PageInputs readInputs(BrowserPage* page, const QStringList& ids) {
    auto result = std::make_shared<std::pair<bool, PageInputs>>(false, PageInputs());
    page->readInputs(ids, [result](bool, const PageInputs& states) { *result = {true, states}; });
    until([&] { return result->first; });
    return result->second;
}

}  // namespace PageWait
