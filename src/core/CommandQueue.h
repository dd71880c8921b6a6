#pragma once

#include <QObject>
#include <deque>
#include <exception>
#include <functional>

// The candidate's inputs to one window, carried out one at a time in the order they were
// made. A command may take its time (a page that loads, a script that answers later): it
// receives a `done` continuation and calls it once it is through. Inputs that arrive
// meanwhile wait their turn; none is dropped, none overtakes another.
class CommandQueue : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void()>;
    using Command = std::function<void(Done done)>;

    explicit CommandQueue(QObject* parent = nullptr) : QObject(parent) {}

    // Runs the command now when nothing is running, else after the commands before it.
    void post(Command command);
    // A command that is through as soon as it returns.
    void postNow(std::function<void()> command);
    // A command is running or waiting.
    bool busy() const { return m_running || !m_waiting.empty(); }
    // Told of a command that failed by throwing; the command counts as through and the
    // inputs after it go on. Without it the failure goes to the log.
    void setFailureHandler(std::function<void(std::exception_ptr)> handler) {
        m_failed = std::move(handler);
    }

private:
    void runNext();
    void finish(quint64 serial);

    std::deque<Command> m_waiting;
    bool m_running = false;
    quint64 m_serial = 0;  // the running command's number; a second `done` of it is ignored
    std::function<void(std::exception_ptr)> m_failed;
};
