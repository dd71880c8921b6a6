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
    command([self, serial] {
        // Each command ends once; a queue that is gone has nothing more to run.
        if (!self || self->m_serial != serial || !self->m_running)
            return;
        self->m_running = false;
        // The next command starts from the event loop, not from inside the one that ended:
        // a long run of quick commands never deepens the stack.
        QMetaObject::invokeMethod(
            self,
            [self] {
                if (self && !self->m_running)
                    self->runNext();
            },
            Qt::QueuedConnection);
    });
}
