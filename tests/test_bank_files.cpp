#include "TestSupport.h"
#include "bank/Bank.h"
#include "examroom/PaperDrawer.h"
#include "pagetest/PageGrader.h"
#include "services/BankFiles.h"

#include <sqlite3.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace {
QByteArray digest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

const char* const kBackup = R"(subject: 备份科目 | beifen
[part] 备份的篇
[section] 节
[chapter] 章
[group 3]
q: 第一题
A: 甲
B: 乙
answer: A
explain: 一
[group 3]
q: 第二题
A: 甲
B: 乙
answer: B
explain: 二
[group 6]
q: 第三题
A: 甲
B: 乙
C: 丙
answer: AC
explain: 三
)";

// The rows the candidate cannot recreate, and the questions themselves.
const char* const kKept[] = {"tree", "qtype", "readtext", "question", "opinion", "kemu", "geshu"};

QString keptRows(const Bank& bank) {
    QString rows;
    for (const char* table : kKept) {
        QSqlQuery q =
            bank.exec(QStringLiteral("select * from %1 order by rowid").arg(QLatin1String(table)));
        while (q.next()) {
            for (int i = 0; i < q.record().count(); ++i)
                rows += Bank::text(q, i) + QLatin1Char('|');
            rows += QLatin1Char('\n');
        }
    }
    return rows;
}

// Copies a bank together with a journal that a writer killed in the middle of a large change
// would leave: the file holds part of the change, the journal the way back.
void copyWithHotJournal(const QString& bankFile, const QString& target) {
    sqlite3* db = nullptr;
    QVERIFY(sqlite3_open(bankFile.toUtf8().constData(), &db) == SQLITE_OK);
    QCOMPARE(sqlite3_exec(db,
                          "pragma cache_size=5; begin;"
                          "with recursive n(x) as (select 1 union all select x+1 from n where"
                          " x<400) insert into fenshu select hex(randomblob(600)), x, x from n;"
                          "update question set scbt='1';",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    QVERIFY(QFile::exists(bankFile + QStringLiteral("-journal")));
    QFile::remove(target);
    QFile::remove(target + QStringLiteral("-journal"));
    QVERIFY(QFile::copy(bankFile, target));
    QVERIFY(
        QFile::copy(bankFile + QStringLiteral("-journal"), target + QStringLiteral("-journal")));
    sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}
}  // namespace

// Backups and restores never damage the question bank.
class TestBankFiles : public QObject {
    Q_OBJECT
private:
    QString bankPath() const { return m_dir->filePath(QStringLiteral("Data/med.mdb")); }
    QStringList leftovers() const {
        return QDir(m_dir->path()).entryList({QStringLiteral("*.tmp")}, QDir::Files) +
               QDir(m_dir->filePath(QStringLiteral("Data")))
                   .entryList({QStringLiteral("*.tmp")}, QDir::Files);
    }

private slots:
    void init() {
        m_dir.reset(new QTemporaryDir);
        QDir(m_dir->path()).mkpath(QStringLiteral("Data"));
        TestSupport::writeBank(bankPath(),
                               QStringLiteral("subject: 原科目 | yuan\n[part] 原来的篇\n"));
        m_bank.reset(new Bank);
        m_bank->open(bankPath());
    }
    void cleanup() { m_bank.reset(); }

    // The short date of a Chinese desktop, yyyy/M/d, with "-" for "/".
    void proposesADatedNameWithoutExtension() {
        QCOMPARE(BankFiles::proposedBackupName(QDate(2026, 12, 3)),
                 QStringLiteral("明途题苑医药软件数据备份2026-12-3"));
        QVERIFY(BankFiles::isBackupName(QStringLiteral("/home/x/明途题苑医药软件数据备份/old.db")));
        QVERIFY(!BankFiles::isBackupName(QStringLiteral("/home/x/med.mdb")));
    }

    void backupCopiesTheBankWhole() {
        const QString target =
            m_dir->filePath(QStringLiteral("明途题苑医药软件数据备份2026-12-12"));
        writeFile(target, "an older backup, replaced without a question");
        QString error;
        QVERIFY2(BankFiles::backup(*m_bank, target, &error), qPrintable(error));
        QCOMPARE(TestSupport::bankRows(target), TestSupport::bankRows(bankPath()));
        QVERIFY(!TestSupport::bankRows(target).isEmpty());
        QCOMPARE(leftovers(), QStringList());
    }

    // The copy is SQLite's own: a change still in the bank's write-ahead log is in it.
    void backupHoldsWhatTheLogHolds() {
        m_bank->close();
        sqlite3* writer = nullptr;
        QVERIFY(sqlite3_open(bankPath().toUtf8().constData(), &writer) == SQLITE_OK);
        QCOMPARE(sqlite3_exec(writer,
                              "pragma journal_mode=wal; pragma wal_autocheckpoint=0;"
                              "update kemu set ID='日志里的科目';",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        Bank reader(QStringLiteral("wal-reader"));
        reader.openReadOnly(bankPath());
        const QString target = m_dir->filePath(QStringLiteral("明途题苑医药软件数据备份-wal"));
        QString error;
        QVERIFY2(BankFiles::backup(reader, target, &error), qPrintable(error));
        sqlite3_close(writer);
        Bank copy(QStringLiteral("wal-copy"));
        copy.openReadOnly(target);
        QSqlQuery subject = copy.exec(QStringLiteral("select ID from kemu"));
        QVERIFY(subject.next());
        QCOMPARE(Bank::text(subject, 0), QStringLiteral("日志里的科目"));
    }

    void backupFailures_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("folder that cannot be written") << "blocker/backup";
        QTest::newRow("the bank itself") << "Data/med.mdb";
        QTest::newRow("the bank by another spelling") << "Data/../Data/med.mdb";
    }
    void backupFailures() {
        QFETCH(QString, target);
        writeFile(m_dir->filePath(QStringLiteral("blocker")),
                  "a file where a folder would have to be");
        const QByteArray before = digest(bankPath());
        QString error;
        QVERIFY(!BankFiles::backup(*m_bank, m_dir->filePath(target), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(digest(bankPath()), before);
        QCOMPARE(leftovers(), QStringList());
    }

    void restoreRefusesAnythingButAnIntactBank_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("not a database") << "text";
        QTest::newRow("database without the bank's tables") << "foreign";
        QTest::newRow("truncated bank") << "truncated";
        QTest::newRow("missing file") << "missing";
    }
    void restoreRefusesAnythingButAnIntactBank() {
        QFETCH(QString, kind);
        const QString source = m_dir->filePath(QStringLiteral("明途题苑医药软件数据备份-") + kind);
        if (kind == QLatin1String("text")) {
            writeFile(source, "SQLite format 3, or so it says; it is only text");
        } else if (kind == QLatin1String("foreign")) {
            Bank other(QStringLiteral("foreign"));
            other.create(source);
            other.exec(QStringLiteral("create table notes (x)"));
        } else if (kind == QLatin1String("truncated")) {
            TestSupport::writeBank(source,
                                   QStringLiteral("[part] 备份的篇\n[section] S\n[chapter] "
                                                  "C\n[group 3]\nq: 题\nA: a\nanswer: A\n"));
            QFile file(source);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.resize(file.size() / 2));
        }
        const QByteArray before = digest(bankPath());
        QString error;
        QVERIFY(!BankFiles::restore(*m_bank, source, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(digest(bankPath()), before);
        QVERIFY(!QFile::exists(bankPath() + QStringLiteral(".bak")));
        QVERIFY(m_bank->isOpen());
        QCOMPARE(leftovers(), QStringList());
    }

    void restoreReplacesTheBankAndKeepsThePrevious() {
        const QString source =
            m_dir->filePath(QStringLiteral("明途题苑医药软件数据备份2026-01-01"));
        TestSupport::writeBank(source,
                               QStringLiteral("subject: 备份科目 | beifen\n[part] 备份的篇\n"));
        const QByteArray previous = digest(bankPath());
        QString error;
        QVERIFY2(BankFiles::restore(*m_bank, source, &error), qPrintable(error));
        QCOMPARE(TestSupport::bankRows(bankPath()), TestSupport::bankRows(source));
        QCOMPARE(digest(bankPath() + QStringLiteral(".bak")), previous);
        QVERIFY(m_bank->isOpen());
        QSqlQuery subject = m_bank->exec(QStringLiteral("select ID from kemu"));
        QVERIFY(subject.next());
        QCOMPARE(Bank::text(subject, 0), QStringLiteral("备份科目"));
        QCOMPARE(leftovers(), QStringList());
    }

    // Files made to harm the bank that adopts them. Each is refused, or adopted as plain
    // rows; either way a page test and an exam afterwards leave every question intact.
    void hostileRestoreFiles_data() {
        QTest::addColumn<QString>("sql");   // applied to a clean backup, around every safeguard
        QTest::addColumn<QString>("kind");  // how the file is made beyond that
        QTest::addColumn<bool>("adopted");
        for (const char* table : {"question", "tree", "fenshu", "sj", "ts"}) {
            for (const char* event : {"insert", "update", "delete"})
                QTest::addRow("trigger after %s on %s", event, table)
                    << QStringLiteral(
                           "create trigger harm after %1 on %2 begin delete from tree;"
                           " update question set answer='Z'; end")
                           .arg(QLatin1String(event), QLatin1String(table))
                    << "" << false;
        }
        QTest::newRow("view in place of a table")
            << "drop table kemu; create view kemu as select 'x' as ID, 'y' as mz"
            << "" << false;
        QTest::newRow("instead-of trigger on a view")
            << "create view q as select * from question; create trigger harm instead of update"
               " on q begin delete from question; end"
            << "" << false;
        QTest::newRow("index of the program's name, other columns")
            << "drop index question_group; create index question_group on question (content)"
            << "" << false;
        QTest::newRow("unique index that makes writes fail")
            << "create unique index one_score on fenshu (tx)"
            << "" << false;
        QTest::newRow("table of its own") << "create table notes (x)"
                                          << "" << false;
        QTest::newRow("view of its own") << "create view notes as select 1"
                                         << "" << false;
        QTest::newRow("column declared otherwise, rows in another order")
            << "create table o2 (id TEXT, questionid, code TEXT, content TEXT);"
               " insert into o2 select * from opinion order by id desc; drop table opinion;"
               " alter table o2 rename to opinion;"
               " create index opinion_question on opinion (questionid)"
            << "" << true;
        QTest::newRow("write-ahead mode, change still in the log") << ""
                                                                   << "wal" << true;
        QTest::newRow("journal of a crashed writer beside it") << ""
                                                               << "journal" << false;
        QTest::newRow("truncated") << ""
                                   << "truncated" << false;
        QTest::newRow("not SQLite") << ""
                                    << "text" << false;
    }
    void hostileRestoreFiles() {
        QFETCH(QString, sql);
        QFETCH(QString, kind);
        QFETCH(bool, adopted);
        const QString source = m_dir->filePath(QStringLiteral("明途题苑医药软件数据备份-hostile"));
        TestSupport::writeBank(source, QString::fromUtf8(kBackup));
        if (!sql.isEmpty())
            TestSupport::rawSql(source, sql);
        QString expected = TestSupport::bankRows(source);
        if (kind == QLatin1String("wal")) {
            const QString live = m_dir->filePath(QStringLiteral("live-wal"));
            QVERIFY(QFile::copy(source, live));
            sqlite3* writer = nullptr;
            QVERIFY(sqlite3_open(live.toUtf8().constData(), &writer) == SQLITE_OK);
            QCOMPARE(sqlite3_exec(writer,
                                  "pragma journal_mode=wal; pragma wal_autocheckpoint=0;"
                                  "update kemu set ID='日志里的科目';",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
            QFile::remove(source);
            for (const char* suffix : {"", "-wal", "-shm"})
                QVERIFY(QFile::copy(live + QLatin1String(suffix), source + QLatin1String(suffix)));
            sqlite3_close(writer);
            expected.replace(QStringLiteral("备份科目"), QStringLiteral("日志里的科目"));
        } else if (kind == QLatin1String("journal")) {
            const QString original = m_dir->filePath(QStringLiteral("original"));
            QVERIFY(QFile::rename(source, original));
            copyWithHotJournal(original, source);
        } else if (kind == QLatin1String("truncated")) {
            QFile file(source);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.resize(file.size() / 2));
        } else if (kind == QLatin1String("text")) {
            writeFile(source, "SQLite format 3\\0 and then nothing of a database");
        }
        const QString before = TestSupport::bankRows(bankPath());
        const QByteArray sourceBytes = digest(source);

        QString error;
        QCOMPARE(BankFiles::restore(*m_bank, source, &error), adopted);
        QCOMPARE(digest(source), sourceBytes);  // the chosen file is only read
        QVERIFY(m_bank->isOpen());
        QCOMPARE(leftovers(), QStringList());
        QVERIFY(!QFile::exists(bankPath() + QStringLiteral("-journal")));
        if (adopted) {
            QCOMPARE(TestSupport::bankRows(bankPath()), expected);
            QSqlQuery mode = m_bank->exec(QStringLiteral("pragma journal_mode"));
            QVERIFY(mode.next());
            QCOMPARE(Bank::text(mode, 0), QStringLiteral("delete"));
            QCOMPARE(m_bank->integer(QStringLiteral(
                         "select count(*) from sqlite_master where type not in ('table','index')")),
                     0);
        } else {
            QVERIFY(!error.isEmpty());
            QCOMPARE(TestSupport::bankRows(bankPath()), before);
        }

        // A page test and an exam on whatever is the bank now.
        const QString kept = keptRows(*m_bank);
        const QString chapter =
            QString::number(m_bank->integer(QStringLiteral("select max(id) from tree")));
        const PageGrader::Plan plan = PageGrader::plan(*m_bank, chapter, ViewMode::ExerciseSet);
        PageInputs unanswered;  // every answer wrong: the most marks a test can write
        for (const QString& id : plan.elementIds())
            unanswered.insert(id, {false, QStringLiteral("daan")});
        PageGrader::store(*m_bank, PageGrader::grade(plan, unanswered));
        QRandomGenerator random(7);
        PaperDrawer drawer(*m_bank, random);
        drawer.tag();
        drawer.draw({1, 1, 0, 0});
        m_bank->exec(QStringLiteral("update sj set tjda='A'"));
        m_bank->exec(QStringLiteral("update ts set txs=txs"));
        m_bank->exec(QStringLiteral("update tree set scbt='1'"));
        m_bank->exec(QStringLiteral("delete from fenshu"));
        // The test's own marks (ct, ct1, lx) change; nothing else may.
        const QString after = keptRows(*m_bank);
        QCOMPARE(after.count(QLatin1Char('\n')), kept.count(QLatin1Char('\n')));
        QCOMPARE(m_bank->integer(QStringLiteral("select count(*) from question where answer='Z'")),
                 0);
    }

    // A crashed writer's journal beside the bank is resolved before the swap: it is never
    // played into the restored bank, and what it undoes stays undone in the kept bank.
    void restoreResolvesTheOldBanksJournal() {
        const QString committed = TestSupport::bankRows(bankPath());
        const QString crashed = m_dir->filePath(QStringLiteral("crashed"));
        QVERIFY(QFile::copy(bankPath(), crashed));
        const QString hot = m_dir->filePath(QStringLiteral("hot"));
        copyWithHotJournal(crashed, hot);
        // The crash happens under the running program: its file now holds half a change.
        QFile live(bankPath());
        QFile half(hot);
        QVERIFY(live.open(QIODevice::WriteOnly) && half.open(QIODevice::ReadOnly));
        live.write(half.readAll());
        live.close();
        QVERIFY(
            QFile::copy(hot + QStringLiteral("-journal"), bankPath() + QStringLiteral("-journal")));

        const QString source = m_dir->filePath(QStringLiteral("明途题苑医药软件数据备份-good"));
        TestSupport::writeBank(source, QString::fromUtf8(kBackup));
        QString error;
        QVERIFY2(BankFiles::restore(*m_bank, source, &error), qPrintable(error));
        QCOMPARE(TestSupport::bankRows(bankPath()), TestSupport::bankRows(source));
        QCOMPARE(TestSupport::bankRows(bankPath() + QStringLiteral(".bak")), committed);
        QVERIFY(!QFile::exists(bankPath() + QStringLiteral("-journal")));
    }

    // What a killed backup or restore leaves beside the bank goes at the next start; the
    // bank, its kept copy and anything else stay.
    void staleTemporariesGo() {
        const QStringList stale = {"med.mdb.0123abcd.tmp", "med.mdb.0123abcd.tmp-journal",
                                   "med.mdb.bak.99.tmp"};
        const QStringList kept = {"med.mdb.bak", "notes.tmp", "med.mdb.tmp", "mingtu.lock"};
        for (const QString& name : stale + kept)
            writeFile(m_dir->filePath(QStringLiteral("Data/") + name), "x");
        BankFiles::removeStaleTemporaries(bankPath());
        QStringList left = QDir(m_dir->filePath(QStringLiteral("Data"))).entryList(QDir::Files);
        left.sort();
        QStringList expected = kept + QStringList{QStringLiteral("med.mdb")};
        expected.sort();
        QCOMPARE(left, expected);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Bank> m_bank;
};

QTEST_GUILESS_MAIN(TestBankFiles)
#include "test_bank_files.moc"
