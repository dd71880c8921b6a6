/*
 * Tests BankFiles backup and restore against a live Bank in a temporary folder, where init writes
 * a small bank at Data/med.mdb and opens it. Restore sources are built from kBackup with
 * TestSupport, then altered by SQL or raw bytes. The external banktool must agree with BankFiles
 * on which files are acceptable. Each test then checks the bank's rows, byte digests, that the
 * bank is still open and that no temporary is left. Hostile and full-disk cases also run page
 * tests and exams on the resulting bank to show the questions survive. cleanup closes the bank and
 * unmounts any small file system a test mounted.
 */
#include "TestSupport.h"
#include "bank/Bank.h"
#include "bank/BankError.h"
#include "examroom/ExamPaper.h"
#include "examroom/PaperDrawer.h"
#include "pages/FavouriteToggle.h"
#include "pagetest/PageGrader.h"
#include "services/BankFiles.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace {
// SHA-256 of the whole file, used to prove that a file was not touched at all. A file that cannot
// be opened gives an empty array, so a missing file matches only another missing file.
QByteArray digest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Creates or truncates the file and writes the bytes; an empty array leaves an empty file.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The default source bank: three questions in groups 3 and 6, the last with three options and
// answer AC.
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

// Dumps every row of the kept tables in rowid order, each column as text followed by '|' and each
// row ended by '\n'. The number of '\n' is therefore the row count across these tables.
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

// Writes a file into `folder` until its file system has no room left.
bool fillUp(const QString& folder) {
    // O_TRUNC empties a filler left from before. The loop writes 4096-byte blocks until one is
    // short or fails.
    const int fd = ::open(QFile::encodeName(folder + QStringLiteral("/filler")).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(4096, 'x');
    while (::write(fd, block.constData(), size_t(block.size())) == block.size()) {
    }
    // True only when writing stopped for lack of space; any other errno gives false.
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

// Copies a bank together with a journal that a writer killed in the middle of a large change
// would leave: the file holds part of the change, the journal the way back.
void copyWithHotJournal(const QString& bankFile, const QString& target) {
    // Opens the bank directly with SQLite and starts a transaction too large for the cache. With a
    // 5-page cache, 400 rows of 1200 hex characters each into fenshu push dirty pages into the
    // file before commit. The file then holds part of the change and the rollback journal holds
    // the original pages.
    sqlite3* db = nullptr;
    QVERIFY(sqlite3_open(bankFile.toUtf8().constData(), &db) == SQLITE_OK);
    QCOMPARE(sqlite3_exec(db,
                          "pragma cache_size=5; begin;"
                          "with recursive n(x) as (select 1 union all select x+1 from n where"
                          " x<400) insert into fenshu select hex(randomblob(600)), x, x from n;"
                          "update question set scbt='1';",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    // The journal must exist while the transaction is open; otherwise the copy would be an
    // ordinary consistent file.
    QVERIFY(QFile::exists(bankFile + QStringLiteral("-journal")));
    QFile::remove(target);
    QFile::remove(target + QStringLiteral("-journal"));
    // File and journal are copied as a pair while the writer still holds its transaction, so the
    // copy looks like a crashed writer's.
    QVERIFY(QFile::copy(bankFile, target));
    QVERIFY(
        QFile::copy(bankFile + QStringLiteral("-journal"), target + QStringLiteral("-journal")));
    // The source itself is rolled back and closed, so only the copy carries the half-done change.
    sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}
}  // namespace

// Backups and restores never damage the question bank.
class TestBankFiles : public QObject {
    Q_OBJECT
private:
    QString bankPath() const { return m_dir->filePath(QStringLiteral("Data/med.mdb")); }
    // Whether `banktool check` passes the file (a copy of it, with whatever lies beside it,
    // so that the check cannot touch the file under test).
    bool toolAccepts(const QString& file) const {
        // A path that is not a file, missing or a folder, goes to the tool as it stands. For a
        // file, the main file and whichever -wal, -shm or -journal exist are copied under one
        // name, so the tool sees the same companions.
        QTemporaryDir copies;
        QString checked = file;
        if (QFileInfo(file).isFile()) {
            checked = copies.filePath(QStringLiteral("checked.mdb"));
            for (const char* suffix : {"", "-wal", "-shm", "-journal"})
                QFile::copy(file + QLatin1String(suffix), checked + QLatin1String(suffix));
        }
        QProcess tool;
        tool.start(QStringLiteral(MINGTU_BANKTOOL), {QStringLiteral("check"), checked});
        // Accepted only on a normal exit with code 0 within 60 seconds.
        return tool.waitForFinished(60000) && tool.exitStatus() == QProcess::NormalExit &&
               tool.exitCode() == 0;
    }
    // Files named *.tmp in the test folder and in Data; an empty list means the operation cleaned
    // up after itself.
    QStringList leftovers() const {
        return QDir(m_dir->path()).entryList({QStringLiteral("*.tmp")}, QDir::Files) +
               QDir(m_dir->filePath(QStringLiteral("Data")))
                   .entryList({QStringLiteral("*.tmp")}, QDir::Files);
    }

private slots:
    // Each test gets a fresh folder and a bank with one subject and one part, opened read-write in
    // m_bank.
    void init() {
        m_dir.reset(new QTemporaryDir);
        QDir(m_dir->path()).mkpath(QStringLiteral("Data"));
        TestSupport::writeBank(bankPath(),
                               QStringLiteral("subject: 原科目 | yuan\n[part] 原来的篇\n"));
        m_bank.reset(new Bank);
        m_bank->open(bankPath());
    }
    void cleanup() {
        // The bank is closed before unmounting so that no open file keeps the mount busy; when a
        // plain umount fails, a lazy one (-l) follows.
        m_bank.reset();
        if (!m_mounted.isEmpty() && QProcess::execute(QStringLiteral("umount"), {m_mounted}) != 0)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_mounted});
        m_mounted.clear();
    }

    // The short date of a Chinese desktop, yyyy/M/d, with "-" for "/".
    void proposesADatedNameWithoutExtension() {
        // For example, 3 December 2026 gives the prefix followed by 2026-12-3: no leading zeros
        // and no extension. isBackupName also accepts a path whose folder carries the prefix.
        QCOMPARE(BankFiles::proposedBackupName(QDate(2026, 12, 3)),
                 QStringLiteral("明途题苑医药软件数据备份2026-12-3"));
        QVERIFY(BankFiles::isBackupName(QStringLiteral("/home/x/明途题苑医药软件数据备份/old.db")));
        QVERIFY(!BankFiles::isBackupName(QStringLiteral("/home/x/med.mdb")));
    }

    // An existing file at the target is overwritten. Afterwards the target has the bank's rows and
    // no temporary remains.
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
        // The Bank's connection is closed so that a raw writer can switch the file to WAL mode.
        // With wal_autocheckpoint=0, the update stays in the -wal file and never reaches the main
        // file.
        m_bank->close();
        sqlite3* writer = nullptr;
        QVERIFY(sqlite3_open(bankPath().toUtf8().constData(), &writer) == SQLITE_OK);
        QCOMPARE(sqlite3_exec(writer,
                              "pragma journal_mode=wal; pragma wal_autocheckpoint=0;"
                              "update kemu set ID='日志里的科目';",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        // The backup is taken through a separate read-only connection while the writer still holds
        // the log, and the copy must show the logged subject.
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

    // Three targets that must fail: a path under a plain file named blocker, the bank's own path,
    // and that path with a ../ detour.
    void backupFailures_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("folder that cannot be written") << "blocker/backup";
        QTest::newRow("the bank itself") << "Data/med.mdb";
        QTest::newRow("the bank by another spelling") << "Data/../Data/med.mdb";
    }
    void backupFailures() {
        QFETCH(QString, target);
        // The blocker file is written for every row, though only the first row's target runs
        // through it.
        writeFile(m_dir->filePath(QStringLiteral("blocker")),
                  "a file where a folder would have to be");
        const QByteArray before = digest(bankPath());
        QString error;
        // A failed backup must give a message, leave the bank identical byte for byte, and leave
        // no temporary.
        QVERIFY(!BankFiles::backup(*m_bank, m_dir->filePath(target), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(digest(bankPath()), before);
        QCOMPARE(leftovers(), QStringList());
    }

    // Every refusal tells the candidate why, in Chinese, naming the chosen file; the bank
    // stays as it was. The authors' tool refuses the same files.
    void refusedRestores_data() {
        // Each row gives how the source is made (kind), optional SQL applied to a built bank, and
        // the expected message with %1 standing for the source path.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("sql");  // applied to a clean backup
        QTest::addColumn<QString>("reason");
        const QString notBackup = QStringLiteral("所选文件不是本软件的题库备份：%1");
        const QString damaged = QStringLiteral("文件已损坏：%1\n请选择另一个备份文件。");
        QTest::newRow("missing file") << "missing"
                                      << ""
                                      << "找不到所选文件：%1";
        QTest::newRow("folder") << "folder"
                                << ""
                                << "所选的是文件夹，不是题库备份：%1\n请选择文件夹里您备份的文件。";
        QTest::newRow("empty file") << "empty"
                                    << ""
                                    << "所选文件是空文件，不是题库备份：%1";
        QTest::newRow("zip") << "zip"
                             << ""
                             << "所选文件是压缩文件，不是题库备份：%1\n"
                                "请先解压缩，再选择其中的备份文件。";
        QTest::newRow("text") << "text"
                              << "" << notBackup;
        QTest::newRow("SQLite's header, then no database") << "header"
                                                           << "" << notBackup;
        QTest::newRow("truncated bank") << "truncated"
                                        << "" << damaged;
        QTest::newRow("page of the bank overwritten") << "overwritten"
                                                      << "" << damaged;
        // Rows of kind "bank" start from a valid kBackup bank and change one thing by SQL; the
        // expected message then names that thing, such as the missing table or the trigger.
        QTest::newRow("database without a table of the bank")
            << "bank"
            << "drop table question" << notBackup + "\n缺少表 question。";
        QTest::newRow("trigger bank")
            << "bank"
            << "create trigger harm after insert on fenshu begin delete from tree; end"
            << "所选文件含有本软件的题库以外的内容（触发器 harm），为了安全，不能恢复：%1\n"
               "请选择本软件备份的文件。";
        QTest::newRow("text in an integer key column")
            << "bank"
            << "update question set readtextid='abc' where rowid=2"
            << "所选文件中的题库数据有误，不能恢复：%1\n编号字段 question.readtextid 不是整数。";
        QTest::newRow("key column declared as text")
            << "bank"
            << "create table o2 (id TEXT, questionid INTEGER, code TEXT, content TEXT);"
               " insert into o2 select * from opinion; drop table opinion;"
               " alter table o2 rename to opinion;"
               " create index opinion_question on opinion (questionid)"
            << "所选文件中的题库数据有误，不能恢复：%1\n编号字段 opinion.id 不是整数。";
        // 2147483647 is the largest 32-bit value, so it is above any data version this program
        // knows; -1 is refused as invalid rather than as newer.
        QTest::newRow("record version of a later program")
            << "bank"
            << "pragma user_version=2147483647"
            << "所选备份来自更新版本的本软件（数据版本 2147483647），本软件无法使用：%1\n"
               "请先升级本软件，再恢复这个备份。";
        QTest::newRow("negative record version")
            << "bank"
            << "pragma user_version=-1"
            << "所选文件的数据版本（-1）无效，不是本软件的题库备份：%1";
        // Answer 'E' on the first question, which has only options A and B, counts as one bad
        // record.
        QTest::newRow("answer that is no option")
            << "bank"
            << "update question set answer='E' where rowid=1"
            << "所选文件中的题库数据有误（1 处），不能恢复：%1\n请选择另一个备份文件。";
        // The "journal" kind pairs a valid bank with a hot journal from copyWithHotJournal.
        QTest::newRow("journal of a crashed writer beside it")
            << "journal"
            << ""
            << "所选文件有一次没有完成的修改，不能恢复：%1\n请选择另一个备份文件。";
        // The "itself" kind points the restore at the live bank path.
        QTest::newRow("the bank itself") << "itself"
                                         << ""
                                         << "所选文件就是正在使用的题库：%1\n请选择您备份的文件。";
    }
    // Builds the source by kind and checks that the tool also refuses it. Restore must then fail
    // with exactly the expected message, with the bank's bytes unchanged, no .bak made, the bank
    // still open and no temporary left.
    void refusedRestores() {
        QFETCH(QString, kind);
        QFETCH(QString, sql);
        QFETCH(QString, reason);
        QString source = m_dir->filePath(QStringLiteral("明途题苑医药软件数据备份-") + kind);
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(source));
        } else if (kind == QLatin1String("empty")) {
            writeFile(source, {});
        } else if (kind == QLatin1String("zip")) {
            // A zip local file header signature followed by a member name, so only the leading
            // bytes mark the file as an archive.
            writeFile(source, QByteArray("PK\x03\x04\x14\0\0\0\x08\0", 10) + "med.mdb...");
        } else if (kind == QLatin1String("text")) {
            writeFile(source, "a list of questions, typed by hand");
        } else if (kind == QLatin1String("header")) {
            // The 16-byte SQLite header string followed by filler that forms no valid database.
            writeFile(source, QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\x7f'));
        } else if (kind == QLatin1String("itself")) {
            source = bankPath();
        } else if (kind != QLatin1String("missing")) {
            TestSupport::writeBank(source, QString::fromUtf8(kBackup));
            if (!sql.isEmpty())
                TestSupport::rawSql(source, sql);
        }
        if (kind == QLatin1String("truncated")) {
            QFile file(source);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Cuts the file to half its size, so its later pages are gone.
            QVERIFY(file.resize(file.size() / 2));
        } else if (kind == QLatin1String("overwritten")) {
            // The file keeps its size; one page of the tables is garbage.
            QFile file(source);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Overwrites bytes 8192 to 12287 and leaves the header at the start of the file
            // untouched.
            QVERIFY(file.seek(2 * 4096));
            file.write(QByteArray(4096, '\x55'));
        } else if (kind == QLatin1String("journal")) {
            // The built bank is moved aside so that its copy with a hot journal takes the source's
            // name.
            const QString original = m_dir->filePath(QStringLiteral("original"));
            QVERIFY(QFile::rename(source, original));
            copyWithHotJournal(original, source);
        }
        // For "itself", the tool would check the live bank, which is valid, so it is not asked.
        if (kind != QLatin1String("itself"))
            QVERIFY2(!toolAccepts(source), "the authors' tool takes the file in");

        const QByteArray before = digest(bankPath());
        QString error;
        QVERIFY(!BankFiles::restore(*m_bank, source, &error));
        QCOMPARE(error, reason.arg(source));
        QCOMPARE(digest(bankPath()), before);
        QVERIFY(!QFile::exists(bankPath() + QStringLiteral(".bak")));
        QVERIFY(m_bank->isOpen());
        QCOMPARE(leftovers(), QStringList());
    }

    // After a restore, the bank holds the source's rows and the previous bank file is kept byte
    // for byte as med.mdb.bak. The open Bank already reads the restored subject without reopening.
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
        // Fifteen rows, one per event on each of five tables. When fired, each trigger would empty
        // tree and set every answer to 'Z', and each must be refused.
        for (const char* table : {"question", "tree", "fenshu", "sj", "ts"}) {
            for (const char* event : {"insert", "update", "delete"})
                QTest::addRow("trigger after %s on %s", event, table)
                    << QStringLiteral(
                           "create trigger harm after %1 on %2 begin delete from tree;"
                           " update question set answer='Z'; end")
                           .arg(QLatin1String(event), QLatin1String(table))
                    << "" << false;
        }
        // Schema objects beyond the program's own tables and indexes are refused: a view in place
        // of a table, an instead-of trigger, a known index name on other columns, a unique index,
        // an extra table or an extra view.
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
        // Only the declaration and the row order of opinion differ here. INT gives the key integer
        // affinity, so the file is adopted.
        QTest::newRow("key of another declaration, rows in another order")
            << "create table o2 (id INT, questionid INTEGER, code TEXT, content TEXT);"
               " insert into o2 select * from opinion order by id desc; drop table opinion;"
               " alter table o2 rename to opinion;"
               " create index opinion_question on opinion (questionid)"
            << "" << true;
        // With id declared TEXT, the copied keys are stored as text, so the file is refused.
        QTest::newRow("key column declared as text")
            << "create table o2 (id TEXT, questionid, code TEXT, content TEXT);"
               " insert into o2 select * from opinion order by id desc; drop table opinion;"
               " alter table o2 rename to opinion;"
               " create index opinion_question on opinion (questionid)"
            << "" << false;
        // A file in WAL mode whose last change is only in its -wal is adopted together with that
        // change.
        QTest::newRow("write-ahead mode, change still in the log") << ""
                                                                   << "wal" << true;
        QTest::newRow("journal of a crashed writer beside it") << ""
                                                               << "journal" << false;
        QTest::newRow("truncated") << ""
                                   << "truncated" << false;
        QTest::newRow("not SQLite") << ""
                                    << "text" << false;
    }
    // Builds the source, records the rows it should give and its digest, checks that the tool's
    // verdict equals adopted, then restores. Either way the source stays unchanged, the bank stays
    // open, and no temporaries or -journal are left. An adopted file must give exactly the
    // expected rows, be in delete journal mode and hold only tables and indexes; after a refused
    // one, the bank keeps its rows.
    void hostileRestoreFiles() {
        QFETCH(QString, sql);
        QFETCH(QString, kind);
        QFETCH(bool, adopted);
        const QString source = m_dir->filePath(QStringLiteral("明途题苑医药软件数据备份-hostile"));
        TestSupport::writeBank(source, QString::fromUtf8(kBackup));
        if (!sql.isEmpty())
            TestSupport::rawSql(source, sql);
        // Taken before the kind-specific changes; for WAL, the logged subject is patched into this
        // text below.
        QString expected = TestSupport::bankRows(source);
        if (kind == QLatin1String("wal")) {
            // The WAL change is made on a copy. The main file, -wal and -shm are then copied over
            // the source while the writer still holds them, so the source's change exists only in
            // its log.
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
            // The restore must carry the logged change over, so the expected rows follow it.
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
        QCOMPARE(toolAccepts(source), adopted);  // the authors' tool decides alike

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
            // The adopted bank must be back in delete journal mode, whatever the source used.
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
        // The last chapter gets a page test graded with every element wrong.
        const int chapter = m_bank->integer(QStringLiteral("select max(id) from tree"));
        const PageGrader::Plan plan = PageGrader::plan(*m_bank, chapter, ViewMode::ExerciseSet);
        PageInputs unanswered;  // every answer wrong: the most marks a test can write
        for (const QString& id : plan.elementIds())
            unanswered.insert(id, {false, QStringLiteral("daan")});
        PageGrader::store(*m_bank, PageGrader::grade(plan, unanswered));
        // Fixed seed 7, so the same paper is drawn on every run.
        QRandomGenerator random(7);
        PaperDrawer drawer(*m_bank, random);
        drawer.tag();
        drawer.draw({1, 1, 0, 0});
        // Writes to sj, ts, tree and fenshu, each a table of the trigger rows, so any trigger that
        // had slipped through would fire here.
        m_bank->exec(QStringLiteral("update sj set tjda='A'"));
        m_bank->exec(QStringLiteral("update ts set txs=txs"));
        m_bank->exec(QStringLiteral("update tree set scbt='1'"));
        m_bank->exec(QStringLiteral("delete from fenshu"));
        // The test's own marks (ct, ct1, lx) change; nothing else may.
        const QString after = keptRows(*m_bank);
        // A fired trigger would empty tree, lowering the row count, and set answers to 'Z'; both
        // are checked.
        QCOMPARE(after.count(QLatin1Char('\n')), kept.count(QLatin1Char('\n')));
        QCOMPARE(m_bank->integer(QStringLiteral("select count(*) from question where answer='Z'")),
                 0);
    }

    // A full disk at any write the candidate starts is told in Chinese, naming the file that
    // could not be written; SQLite's own words stay in the log, and the bank stays as it was.
    // The disk is a small file system in memory, filled up (mounting needs the administrator).
    void fullDisk_data() {
        // Six commands that write; each row mounts its own 1 MiB tmpfs.
        QTest::addColumn<QString>("command");
        for (const char* command :
             {"backup", "restore", "page test", "favourite", "exam answer", "hand-in"})
            QTest::newRow(command) << QString::fromLatin1(command);
    }
    void fullDisk() {
        QFETCH(QString, command);
        const QString disk = m_dir->filePath(QStringLiteral("disk"));
        QVERIFY(QDir().mkpath(disk));
        // Mounting tmpfs needs administrator rights, so the test is skipped where mount fails.
        QProcess mount;
        mount.start(QStringLiteral("mount"),
                    {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                     QStringLiteral("size=1m"), QStringLiteral("tmpfs"), disk});
        if (!mount.waitForFinished() || mount.exitStatus() != QProcess::NormalExit ||
            mount.exitCode() != 0)
            QSKIP("no file system can be mounted here");
        // Recorded at once, so that cleanup unmounts even when a later check fails.
        m_mounted = disk;
        QVERIFY(QDir().mkpath(disk + QStringLiteral("/Data")));
        const QString bankFile = disk + QStringLiteral("/Data/med.mdb");
        TestSupport::writeBank(bankFile, QString::fromUtf8(kBackup));
        const QString backupSource =
            m_dir->filePath(QStringLiteral("明途题苑医药软件数据备份-good"));
        TestSupport::writeBank(backupSource, QString::fromUtf8(kBackup));
        Bank bank(QStringLiteral("on-a-full-disk"));
        bank.open(bankFile);
        QRandomGenerator random(3);
        PaperDrawer drawer(bank, random);
        drawer.tag();
        // A paper is drawn before the disk fills, so that exam answer and hand-in have entries to
        // write.
        QVERIFY(drawer.draw({1, 1, 0, 0}) > 0);  // drawn while there was room
        const QString rows = TestSupport::bankRows(bankFile);
        // From here on, every write on the small disk fails for lack of space.
        QVERIFY(fillUp(disk));

        QString shown;
        // The file the message must name: the bank for every command except backup, where it is
        // the backup target on the full disk.
        QString unwritten = bankFile;
        // Backup and restore report through their error string. The other commands must throw a
        // BankError flagged diskFull, whose message becomes shown. A command that returns normally
        // reaches QFAIL.
        try {
            if (command == QLatin1String("backup")) {
                unwritten = disk + QStringLiteral("/明途题苑医药软件数据备份-full");
                QVERIFY(!BankFiles::backup(*m_bank, unwritten, &shown));
            } else if (command == QLatin1String("restore")) {
                QVERIFY(!BankFiles::restore(bank, backupSource, &shown));
                QVERIFY(bank.isOpen());
            } else {
                if (command == QLatin1String("page test")) {
                    const int chapter = bank.integer(QStringLiteral("select max(id) from tree"));
                    const PageGrader::Plan plan =
                        PageGrader::plan(bank, chapter, ViewMode::ExerciseSet);
                    PageInputs unanswered;
                    for (const QString& id : plan.elementIds())
                        unanswered.insert(id, {false, QStringLiteral("daan")});
                    PageGrader::store(bank, PageGrader::grade(plan, unanswered));
                } else if (command == QLatin1String("favourite")) {
                    FavouriteToggle::toggle(
                        bank, bank.integer(QStringLiteral("select min(id) from question")));
                } else if (command == QLatin1String("exam answer")) {
                    ExamPaper paper(bank);
                    const ExamPaper::Entry entry = paper.entries().first();
                    PageInputs inputs;
                    for (const QString& id : paper.answerElements(entry))
                        inputs.insert(id, {true, QStringLiteral("B")});
                    paper.storeAnswer(entry, inputs);
                } else {
                    ExamPaper(bank).handIn(12);
                }
                QFAIL("written on a full disk");
            }
        } catch (const BankError& e) {
            // detail holds SQLite's own text and is printed only when the error is not a full
            // disk.
            QVERIFY2(e.diskFull(), qPrintable(e.detail()));
            shown = e.message();
        }
        QCOMPARE(shown, QStringLiteral("磁盘空间不足，无法写入 %1。\n请清理磁盘，腾出空间后重试。")
                            .arg(unwritten));
        // The bank's rows are unchanged, and neither the disk nor Data holds a temporary or any
        // extra file.
        QCOMPARE(TestSupport::bankRows(bankFile), rows);
        QCOMPARE(QDir(disk).entryList({QStringLiteral("*.tmp*")}, QDir::Files), QStringList());
        QCOMPARE(QDir(disk + QStringLiteral("/Data")).entryList(QDir::Files),
                 QStringList{QStringLiteral("med.mdb")});
    }

    // A crashed writer's journal beside the bank is resolved before the swap: it is never
    // played into the restored bank, and what it undoes stays undone in the kept bank.
    void restoreResolvesTheOldBanksJournal() {
        // The bank as last committed; the .bak must match it later, so the crashed change must
        // have been rolled back before the bank was kept.
        const QString committed = TestSupport::bankRows(bankPath());
        const QString crashed = m_dir->filePath(QStringLiteral("crashed"));
        QVERIFY(QFile::copy(bankPath(), crashed));
        const QString hot = m_dir->filePath(QStringLiteral("hot"));
        copyWithHotJournal(crashed, hot);
        // The crash happens under the running program: its file now holds half a change.
        QFile live(bankPath());
        QFile half(hot);
        // The live file gets the half-changed bytes and then the hot journal beside it, while
        // m_bank stays open on it.
        QVERIFY(live.open(QIODevice::WriteOnly) && half.open(QIODevice::ReadOnly));
        live.write(half.readAll());
        live.close();
        QVERIFY(
            QFile::copy(hot + QStringLiteral("-journal"), bankPath() + QStringLiteral("-journal")));

        const QString source = m_dir->filePath(QStringLiteral("明途题苑医药软件数据备份-good"));
        TestSupport::writeBank(source, QString::fromUtf8(kBackup));
        QString error;
        // The restored bank takes the source's rows, the .bak the committed rows, and no journal
        // remains beside the bank.
        QVERIFY2(BankFiles::restore(*m_bank, source, &error), qPrintable(error));
        QCOMPARE(TestSupport::bankRows(bankPath()), TestSupport::bankRows(source));
        QCOMPARE(TestSupport::bankRows(bankPath() + QStringLiteral(".bak")), committed);
        QVERIFY(!QFile::exists(bankPath() + QStringLiteral("-journal")));
    }

    // What a killed backup or restore leaves beside the bank goes at the next start; the
    // bank, its kept copy and anything else stay.
    void staleTemporariesGo() {
        // Stale names are the bank name with a hex tag and .tmp, its -journal, a .bak temporary,
        // and a mingtu-tagged temporary. The kept names share parts of these patterns but not
        // their whole shape.
        const QStringList stale = {"med.mdb.0123abcd.tmp", "med.mdb.0123abcd.tmp-journal",
                                   "med.mdb.bak.99.tmp",
                                   "med.mdb.mingtu-0123456789abcdef0123456789abcdef.tmp"};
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

    // The temporaries of earlier backups go from the chosen folder at the next backup to it;
    // the candidate's own files stay, whatever their names.
    void nextBackupClearsTheChosenFolder() {
        // Stale names are any name followed by .mingtu-, 32 hex digits and .tmp. Each kept name
        // misses one part: a short tag, no name before it, or text after .tmp.
        const QString folder = m_dir->filePath(QStringLiteral("chosen"));
        QVERIFY(QDir().mkpath(folder));
        const QStringList stale = {
            "明途题苑医药软件数据备份2026-1-1.mingtu-0123456789abcdef0123456789abcdef.tmp",
            "other name.mingtu-fedcba9876543210fedcba9876543210.tmp"};
        const QStringList kept = {"notes.tmp", "photo.mingtu-1234.tmp",
                                  "mingtu-0123456789abcdef0123456789abcdef.tmp",
                                  "a.mingtu-0123456789abcdef0123456789abcdef.tmp.txt"};
        for (const QString& name : stale + kept)
            writeFile(folder + QLatin1Char('/') + name, "x");
        const QString target = folder + QStringLiteral("/明途题苑医药软件数据备份2026-1-2");
        QString error;
        QVERIFY2(BankFiles::backup(*m_bank, target, &error), qPrintable(error));
        QStringList left = QDir(folder).entryList(QDir::Files);
        left.sort();
        QStringList expected = kept + QStringList{QFileInfo(target).fileName()};
        expected.sort();
        QCOMPARE(left, expected);
        // The backup leaves nothing of its own beside the bank.
        QCOMPARE(QDir(m_dir->filePath(QStringLiteral("Data"))).entryList(QDir::Files),
                 QStringList{QStringLiteral("med.mdb")});
    }

    // A backup killed on its way leaves its temporary in the chosen folder; the next start
    // removes it, as named beside the bank, and nothing else a note there might name.
    void killedBackupsTemporaryGoesAtNextStart_data() {
        // named is a path relative to the test folder, written into a note beside the bank;
        // removed says whether the next start deletes it.
        QTest::addColumn<QString>("named");
        QTest::addColumn<bool>("removed");
        QTest::newRow("the backup's temporary")
            << "chosen/备份.mingtu-0123456789abcdef0123456789abcdef.tmp" << true;
        QTest::newRow("a file of the candidate") << "chosen/备份" << false;
        QTest::newRow("a folder") << "chosen/x.mingtu-0123456789abcdef0123456789abcdef.tmp"
                                  << false;
    }
    void killedBackupsTemporaryGoesAtNextStart() {
        QFETCH(QString, named);
        QFETCH(bool, removed);
        const QString path = m_dir->filePath(named);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        if (QTest::currentDataTag() == QLatin1String("a folder"))
            QVERIFY(QDir().mkpath(path));
        else
            writeFile(path, "x");
        // The note med.mdb.unfinished-backup holds the temporary's path. The named file is removed
        // only for the temporary's name shape and a regular file, and the note goes in every case.
        const QString note = bankPath() + QStringLiteral(".unfinished-backup");
        writeFile(note, path.toUtf8());
        BankFiles::removeStaleTemporaries(bankPath());
        QCOMPARE(QFileInfo::exists(path), !removed);
        QVERIFY(!QFileInfo::exists(note));
    }

private:
    // Recreated in init for every test, so no test sees another's files.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Open on Data/med.mdb from init and reset first in cleanup.
    std::unique_ptr<Bank> m_bank;
    QString m_mounted;  // a small file system mounted for the test, unmounted after it
};

// Runs the test slots without a GUI application; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestBankFiles)
#include "test_bank_files.moc"
