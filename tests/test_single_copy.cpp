/*
 * Starts the bank driver as real child processes in hold mode on a folder, then reads their output
 * to see which copy holds the claim on that folder. The first start on a folder prints "first". A
 * second start on the same folder prints "second" and exits with code 3, and the first then prints
 * "front" and finishes with code 0. Each process is parented to the test object.
 */
#include "TestSupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {
// Starts the process without waiting; callers wait on its output or its end.
QProcess* start(const QString& folder, QObject* parent) {
    auto* process = new QProcess(parent);
    process->start(QStringLiteral(MINGTU_BANK_DRIVER), {QStringLiteral("hold"), folder});
    return process;
}
}  // namespace

// One copy of the program per bank, with real processes around the real claim.
class TestSingleCopy : public QObject {
    Q_OBJECT
private slots:
    void aSecondStartCallsTheFirstAndEnds() {
        QTemporaryDir dir;
        QProcess* first = start(dir.path(), this);
        // The second copy starts only after the first has printed its line, so the first claim is
        // already made.
        QVERIFY(first->waitForReadyRead(10000));
        QCOMPARE(first->readLine().trimmed(), QByteArray("first"));

        QProcess* second = start(dir.path(), this);
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->readAllStandardOutput().trimmed(), QByteArray("second"));
        QCOMPARE(second->exitCode(), 3);
        // The first copy was called to the front and is the one that goes on.
        QVERIFY(first->waitForReadyRead(10000));
        QCOMPARE(first->readLine().trimmed(), QByteArray("front"));
        QVERIFY(first->waitForFinished(10000));
        QCOMPARE(first->exitCode(), 0);
    }

    void aKilledCopyDoesNotBlockTheNextStart() {
        QTemporaryDir dir;
        QProcess* first = start(dir.path(), this);
        QVERIFY(first->waitForReadyRead(10000));
        ::kill(static_cast<pid_t>(first->processId()), SIGKILL);
        QVERIFY(first->waitForFinished(10000));

        QProcess* next = start(dir.path(), this);
        QVERIFY(next->waitForReadyRead(10000));
        QCOMPARE(next->readLine().trimmed(), QByteArray("first"));
        // A held copy does not end by itself, so it is killed and waited for before its folder is
        // removed.
        next->kill();
        next->waitForFinished();
    }

    void copiesOnOtherBanksRunSideBySide() {
        QTemporaryDir one;
        QTemporaryDir two;
        QProcess* a = start(one.path(), this);
        QProcess* b = start(two.path(), this);
        // Copies on different folders do not see each other: each one prints "first".
        QVERIFY(a->waitForReadyRead(10000) && b->waitForReadyRead(10000));
        QCOMPARE(a->readLine().trimmed(), QByteArray("first"));
        QCOMPARE(b->readLine().trimmed(), QByteArray("first"));
        a->kill();
        b->kill();
        a->waitForFinished();
        b->waitForFinished();
    }
};

QTEST_GUILESS_MAIN(TestSingleCopy)
#include "test_single_copy.moc"
