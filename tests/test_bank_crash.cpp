/*
 * Drives backup and restore under strace fault injection. Each test row names one system call, and
 * for N = 1, 2, ... a driver process running the real operation is killed with SIGKILL at the N-th
 * call of it. After each run the test does what the next start would do, removing stale
 * temporaries. It then checks that the bank and its kept copy or backup target hold either the
 * rows from before or the rows from after, and pass SQLite's integrity check. The loop stops at
 * the first run that finishes without a kill, at most 2000 runs. Fixture banks are built once in
 * initTestCase and copied into a freshly reset folder before every run.
 */
#include "TestSupport.h"
#include "bank/Bank.h"
#include "bank/BankError.h"
#include "services/BankFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Builds a one-question bank text from two UTF-8 arguments that fill %1 (subject) and %2 (part),
// so each fixture's row dump differs from the others.
QString bankText(const char* subject, const char* part) {
    return QStringLiteral(
               "subject: %1 | k\n[part] %2\n[section] 节\n[chapter] 章\n[group 3]\n"
               "q: 题\nA: 甲\nB: 乙\nanswer: A\nexplain: 因为\n")
        .arg(QString::fromUtf8(subject), QString::fromUtf8(part));
}

// Opens the file read-only under its own connection name and runs SQLite's integrity_check, which
// yields a single row "ok" for a healthy file. Any BankError on opening or querying, for example a
// file that is no database, makes this return false instead of ending the test.
bool intact(const QString& path) {
    try {
        Bank bank(QStringLiteral("crash-check"));
        bank.openReadOnly(path);
        QSqlQuery check = bank.exec(QStringLiteral("pragma integrity_check"));
        return check.next() && Bank::text(check, 0) == QLatin1String("ok");
    } catch (const BankError&) {
        return false;
    }
}
}  // namespace

// A backup or restore killed at any write, flush, rename or removal leaves the bank and the
// backup each either as they were or as they were meant to become, never missing or broken.
// The process is the real code in a small driver, killed by the tracer at the N-th call of
// one system call, for every N until the operation runs to its end untouched.
class TestBankCrash : public QObject {
    Q_OBJECT
private:
    // Tally for one syscall row: runs counts every launch including the final uninterrupted one,
    // before and after count runs whose result still had the old content or already had the new,
    // and leftBehind counts runs that left a temporary in the chosen folder.
    struct Outcome {
        bool completed = false;
        int runs = 0;
        int before = 0;
        int after = 0;
        int leftBehind = 0;
    };

    // One run in a fresh folder; false when it completed without being killed.
    bool runKilled(const QString& operation, const QString& syscall, int n, const QString& folder,
                   const QString& bankFile, const QString& other) {
        // strace follows forks (-f), writes its trace to /dev/null, traces only the chosen call
        // and injects SIGKILL on its N-th occurrence. For example, trace=fsync with when=3 lets
        // two fsync calls through and kills the driver at the third. The driver then gets the
        // operation, the bank file and the other file.
        QProcess strace;
        strace.setProgram(m_strace);
        strace.setArguments({QStringLiteral("-f"), QStringLiteral("-o"),
                             QStringLiteral("/dev/null"), QStringLiteral("-e"),
                             QStringLiteral("trace=") + syscall, QStringLiteral("-e"),
                             QStringLiteral("inject=%1:signal=SIGKILL:when=%2").arg(syscall).arg(n),
                             QStringLiteral(MINGTU_BANK_DRIVER), operation, bankFile, other});
        strace.setWorkingDirectory(folder);
        strace.start();
        // A run still going after 30 seconds is killed and reported as killed, so a hang is never
        // taken for a completed operation.
        if (!strace.waitForFinished(30000)) {
            strace.kill();
            strace.waitForFinished();
            return true;
        }
        // Only a normal exit with code 0 counts as completed; a crash exit or any nonzero code
        // counts as killed.
        return !(strace.exitStatus() == QProcess::NormalExit && strace.exitCode() == 0);
    }

    // Resets the run folder from the fixtures: the bank holds the old rows, its .bak the earlier
    // rows, backup file 1 the new rows (the restore source), and backup file 0 the earlier rows
    // (the backup target).
    void prepare(const QString& folder) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder + QStringLiteral("/Data"));
        QVERIFY(QFile::copy(m_old, folder + QStringLiteral("/Data/med.mdb")));
        QVERIFY(QFile::copy(m_earlier, folder + QStringLiteral("/Data/med.mdb.bak")));
        QVERIFY(QFile::copy(m_new, folder + QStringLiteral("/明途题苑医药软件数据备份1")));
        QVERIFY(QFile::copy(m_earlier, folder + QStringLiteral("/明途题苑医药软件数据备份0")));
    }

private slots:
    // Skips the whole suite where strace is missing, or where tracing a trivial `true` command
    // does not exit 0.
    void initTestCase() {
        m_strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
        if (m_strace.isEmpty())
            QSKIP("strace is not installed");
        if (QProcess::execute(m_strace, {QStringLiteral("-f"), QStringLiteral("-o"),
                                         QStringLiteral("/dev/null"), QStringLiteral("true")}) != 0)
            QSKIP("strace cannot trace here");
        m_old = m_dir.filePath(QStringLiteral("old"));
        m_new = m_dir.filePath(QStringLiteral("new"));
        m_earlier = m_dir.filePath(QStringLiteral("earlier"));
        // Every question of the old bank gets scbt and ct set to '1', so its rows differ from a
        // freshly written bank in those columns as well as in names.
        TestSupport::writeBank(m_old, bankText("原科目", "原来的篇"));
        TestSupport::rawSql(m_old, QStringLiteral("update question set scbt='1', ct='1'"));
        TestSupport::writeBank(m_new, bankText("备份科目", "备份的篇"));
        TestSupport::writeBank(m_earlier, bankText("更早的科目", "更早的篇"));
        // The row dumps of the three fixtures are the reference for every killed run, so the check
        // below requires them to be distinguishable and the new bank to have rows.
        m_oldRows = TestSupport::bankRows(m_old);
        m_newRows = TestSupport::bankRows(m_new);
        m_earlierRows = TestSupport::bankRows(m_earlier);
        QVERIFY(m_oldRows != m_newRows && m_oldRows != m_earlierRows && !m_newRows.isEmpty());
    }

    // One row per system call name; killedBackup_data reuses these same rows.
    void killedRestore_data() {
        QTest::addColumn<QString>("syscall");
        // Every call that writes data, flushes it, or changes a name in the bank's folder.
        for (const char* call : {"rename", "pwrite64", "write", "sendfile", "copy_file_range",
                                 "fsync", "fdatasync", "linkat", "unlink", "ftruncate"})
            QTest::newRow(call) << QString::fromLatin1(call);
    }
    // Restores backup file 1 onto the bank, killed at the N-th call, until a run completes. After
    // each run the bank must exist, hold exactly the old or the new rows and pass the integrity
    // check. The .bak must hold the earlier rows (not yet replaced) or the old rows (the previous
    // bank kept). A call that restore never makes completes at N=1.
    void killedRestore() {
        QFETCH(QString, syscall);
        const QString folder = m_dir.filePath(QStringLiteral("run"));
        const QString bank = folder + QStringLiteral("/Data/med.mdb");
        Outcome outcome;
        for (int n = 1; n <= 2000 && !outcome.completed; ++n) {
            prepare(folder);
            outcome.completed = !runKilled(QStringLiteral("restore"), syscall, n, folder, bank,
                                           folder + QStringLiteral("/明途题苑医药软件数据备份1"));
            ++outcome.runs;
            // The next start: leftovers go, the bank is opened (a half-done change rolled back).
            BankFiles::removeStaleTemporaries(bank);
            // The pattern *.tmp* also matches companions of a temporary such as name.tmp-journal.
            QCOMPARE(QDir(folder + QStringLiteral("/Data")).entryList({QStringLiteral("*.tmp*")}),
                     QStringList());
            QVERIFY2(QFile::exists(bank),
                     qPrintable(QStringLiteral("no bank after kill %1").arg(n)));
            const QString rows = TestSupport::bankRows(bank);
            QVERIFY2(rows == m_oldRows || rows == m_newRows,
                     qPrintable(QStringLiteral("bank neither old nor new after kill %1").arg(n)));
            QVERIFY(intact(bank));
            const QString kept = TestSupport::bankRows(bank + QStringLiteral(".bak"));
            QVERIFY2(kept == m_earlierRows || kept == m_oldRows,
                     qPrintable(QStringLiteral("kept bank lost after kill %1").arg(n)));
            (rows == m_oldRows ? outcome.before : outcome.after)++;
        }
        // Reaching N=2000 without a completed run fails here; the completed run must have left the
        // new rows in the bank.
        QVERIFY(outcome.completed);
        QCOMPARE(TestSupport::bankRows(bank), m_newRows);
        // runs - 1 is the last N that killed; for example, 5 runs mean kills at N=1..4 followed by
        // one clean run.
        qInfo("restore killed at %s N=1..%d: %d runs, bank old %d times, new %d times",
              qPrintable(syscall), outcome.runs - 1, outcome.runs, outcome.before, outcome.after);
    }

    void killedBackup_data() { killedRestore_data(); }
    // The same scheme for backing the bank up into backup file 0. The target must end with the
    // earlier rows or the bank's old rows and pass the integrity check. The bank keeps its old
    // rows, and Data holds only med.mdb and med.mdb.bak.
    void killedBackup() {
        QFETCH(QString, syscall);
        const QString folder = m_dir.filePath(QStringLiteral("run"));
        const QString bank = folder + QStringLiteral("/Data/med.mdb");
        const QString target = folder + QStringLiteral("/明途题苑医药软件数据备份0");
        Outcome outcome;
        for (int n = 1; n <= 2000 && !outcome.completed; ++n) {
            prepare(folder);
            outcome.completed =
                !runKilled(QStringLiteral("backup"), syscall, n, folder, bank, target);
            ++outcome.runs;
            // The next start: nothing of the killed backup stays in the chosen folder, nor
            // beside the bank.
            if (!QDir(folder).entryList({QStringLiteral("*.tmp*")}, QDir::Files).isEmpty())
                ++outcome.leftBehind;
            // A temporary counted just above may survive the kill in the chosen folder, but this
            // call, given only the bank path, must remove it.
            BankFiles::removeStaleTemporaries(bank);
            QCOMPARE(QDir(folder).entryList({QStringLiteral("*.tmp*")}, QDir::Files),
                     QStringList());
            QCOMPARE(QDir(folder + QStringLiteral("/Data")).entryList(QDir::Files),
                     (QStringList{QStringLiteral("med.mdb"), QStringLiteral("med.mdb.bak")}));
            QVERIFY2(QFile::exists(target),
                     qPrintable(QStringLiteral("no backup after kill %1").arg(n)));
            const QString copy = TestSupport::bankRows(target);
            QVERIFY2(copy == m_earlierRows || copy == m_oldRows,
                     qPrintable(QStringLiteral("backup neither old nor new after kill %1").arg(n)));
            QVERIFY(intact(target));
            // A backup only reads the bank, so the bank must keep the old rows after any kill.
            QCOMPARE(TestSupport::bankRows(bank), m_oldRows);
            (copy == m_earlierRows ? outcome.before : outcome.after)++;
        }
        QVERIFY(outcome.completed);
        QCOMPARE(TestSupport::bankRows(target), m_oldRows);
        qInfo(
            "backup killed at %s N=1..%d: %d runs, backup old %d times, new %d times,"
            " temporary in the chosen folder until the next start %d times",
            qPrintable(syscall), outcome.runs - 1, outcome.runs, outcome.before, outcome.after,
            outcome.leftBehind);
    }

private:
    // One temporary folder for the whole suite holds the three fixtures and the run folder reused
    // for every N.
    QTemporaryDir m_dir;
    QString m_strace;
    QString m_old;
    QString m_new;
    QString m_earlier;
    // Row dumps of the fixtures from TestSupport::bankRows, compared as strings.
    QString m_oldRows;
    QString m_newRows;
    QString m_earlierRows;
};

// Runs the test slots without a GUI application; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestBankCrash)
#include "test_bank_crash.moc"
