#include "core/CommandQueue.h"

#include <QPointer>

void CommandQueue::post(Command command) {
    m_waiting.push_back(std::move(command));
    if (!m_running)
        runNext();
}

void CommandQueue::postNow(std::function<void()> command) {
    post([command = std::move(command)](Done done) {
        command();
        done();
    });
}

void CommandQueue::runNext() {
    if (m_waiting.empty())
        return;
    m_running = true;
    Command command = std::move(m_waiting.front());
    m_waiting.pop_front();
    const quint64 serial = ++m_serial;
    QPointer<CommandQueue> self(this);
    try {
        command([self, serial] {
            if (self)
                self->finish(serial);
        });
    } catch (...) {
        // A command that fails is through: the inputs after it must not wait for ever.
        const std::exception_ptr failure = std::current_exception();
        if (!self)
            return;
        finish(serial);
        if (m_failed)
            m_failed(failure);
        else
            qWarning("a command failed");
    }
}

void CommandQueue::finish(quint64 serial) {
    // Each command ends once.
    if (m_serial != serial || !m_running)
        return;
    m_running = false;
    // The next command starts from the event loop, not from inside the one that ended: a
    // long run of quick commands never deepens the stack.
    QPointer<CommandQueue> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self && !self->m_running)
                self->runNext();
        },
        Qt::QueuedConnection);
}
