/*
 * Checks CommandQueue, which runs posted commands one at a time in the order they were posted. A
 * command given to post ends when it calls its Done callback or throws; one given to postNow ends
 * when it returns or throws. busy() stays true until the last command has ended. Each exception
 * goes to the failure handler, if one is set, and the queue goes on with the next command.
 */
#include "bank/BankError.h"
#include "core/CommandQueue.h"

#include <QTest>
#include <QTimer>

// The queue of a window's inputs: strictly in the order posted, a command that takes its
// time holds the ones after it, and one that fails ends there without holding anything up.
class TestCommandQueue : public QObject {
    Q_OBJECT
private slots:
    void inOrderAndOnePastAFailure() {
        CommandQueue queue;
        QStringList ran;
        QStringList told;
        queue.setFailureHandler(
            [&](const std::exception_ptr& failure) { told << BankError::reasonFor(failure); });
        queue.post([&](CommandQueue::Done done) {
            ran << QStringLiteral("slow");
            // The later commands wait these 50 ms until done is called.
            QTimer::singleShot(50, [&ran, done] {
                ran << QStringLiteral("slow ends");
                done();
                done();  // a second end changes nothing
            });
        });
        queue.postNow([&] {
            ran << QStringLiteral("fails");
            throw BankError(QStringLiteral("题库文件 x 已损坏。"));
        });
        queue.postNow([&] {
            ran << QStringLiteral("fails too");
            // An exception other than BankError reaches the handler as the generic message in the
            // second expected entry.
            throw std::runtime_error("out of range");
        });
        // This command throws without calling done, and the queue still moves on to the next one.
        queue.post([&](CommandQueue::Done) {
            ran << QStringLiteral("fails later");
            throw BankError(QStringLiteral("又一个错误。"));
        });
        queue.postNow([&] { ran << QStringLiteral("last"); });
        // busy() is true right after posting, since the slow command has not ended; QTRY_VERIFY
        // runs the event loop until the timer fires and the queue drains.
        QVERIFY(queue.busy());
        QTRY_VERIFY(!queue.busy());
        QCOMPARE(ran,
                 (QStringList{"slow", "slow ends", "fails", "fails too", "fails later", "last"}));
        QCOMPARE(told,
                 (QStringList{"题库文件 x 已损坏。",
                              "程序出错，操作没有完成。\n请重试；如果仍然出错，请重新启动本软件。",
                              "又一个错误。"}));
    }

    void aFailureWithoutAHandlerHoldsNothingUp() {
        CommandQueue queue;
        bool after = false;
        queue.postNow([] { throw BankError(QStringLiteral("错误")); });
        queue.postNow([&] { after = true; });
        QTRY_VERIFY(after);
        QVERIFY(!queue.busy());
    }
};

QTEST_GUILESS_MAIN(TestCommandQueue)
#include "test_command_queue.moc"
