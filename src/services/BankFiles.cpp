#include "services/BankFiles.h"

#include "bank/Bank.h"
#include "bank/BankChecker.h"
#include "bank/BankError.h"
#include "bank/BankSchema.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QUuid>
#include <cerrno>
#include <cstdio>

const QString BankFiles::kBackupMarker = QStringLiteral("明途题苑医药软件数据备份");

namespace {
Q_LOGGING_CATEGORY(filesLog, "mingtu.bankfiles")

// Every temporary this class makes is named "<target>.mingtu-<unique id>.tmp", so that what
// a killed backup or restore left behind is recognised, in the bank's folder and in the
// candidate's own.
const QString kTemporaryMark = QStringLiteral(".mingtu-");

QString temporaryBeside(const QString& path) {
    return path + kTemporaryMark + QUuid::createUuid().toString(QUuid::Id128) +
           QStringLiteral(".tmp");
}

bool isTemporaryName(const QString& fileName) {
    static const QRegularExpression name(
        QStringLiteral("^.+\\.mingtu-[0-9a-f]{32}\\.tmp(-journal)?$"));
    return name.match(fileName).hasMatch();
}

// Beside the bank, the name of the temporary a backup is writing, until it is done: a backup
// killed on the way leaves its temporary in a folder the candidate chose, which the next start
// learns from here.
QString backupNote(const QString& bankPath) {
    return bankPath + QStringLiteral(".unfinished-backup");
}

void removeWithJournal(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

void removeNamedTemporary(const QString& note) {
    QFile file(note);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString temporary = QString::fromUtf8(file.readAll());
    file.close();
    // Whatever the note says, only a temporary of ours goes.
    if (isTemporaryName(QFileInfo(temporary).fileName()) && QFileInfo(temporary).isFile())
        removeWithJournal(temporary);
    QFile::remove(note);
}

// Removes the temporaries that earlier backups left in `folder`.
void removeTemporariesIn(const QString& folder) {
    QDir dir(folder);
    const QStringList names =
        dir.entryList({QStringLiteral("*.mingtu-*.tmp"), QStringLiteral("*.mingtu-*.tmp-journal")},
                      QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString& name : names)
        if (isTemporaryName(name))
            dir.remove(name);
}

QString uniqueName(const char* prefix) {
    return QLatin1String(prefix) + QUuid::createUuid().toString(QUuid::Id128);
}

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

bool samePath(const QString& a, const QString& b) {
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return first.absoluteFilePath() == second.absoluteFilePath();
}

bool fail(QString* error, const QString& reason) {
    if (error)
        *error = reason;
    return false;
}

// Puts a file's (or a folder's) content on the disk before anything depends on it; 0, or the
// system's error number.
int syncPath(const QString& path, bool folder = false) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), folder ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    if (fd < 0)
        return errno;
    const int result = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return result;
}

// Replaces `target` by `complete` in one step: whoever looks finds the old file or the new
// one, never none. The folder is flushed so that the rename itself survives a power cut.
// 0, or the system's error number.
int replace(const QString& complete, const QString& target) {
    if (std::rename(QFile::encodeName(complete).constData(),
                    QFile::encodeName(target).constData()) != 0)
        return errno;
    syncPath(QFileInfo(target).absolutePath(), true);
    return 0;
}

// Copies `from` into the new file `to`, with its permissions, and puts the copy on the disk;
// 0, or the system's error number.
int copyFile(const QString& from, const QString& to) {
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    struct stat status {};
    const mode_t mode = ::fstat(in, &status) == 0 ? status.st_mode & 0777 : 0600;
    const int out =
        ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (out < 0) {
        const int result = errno;
        ::close(in);
        return result;
    }
    int result = 0;
    char buffer[1 << 16];
    while (result == 0) {
        const ssize_t read = ::read(in, buffer, sizeof buffer);
        if (read == 0)
            break;
        if (read < 0) {
            if (errno != EINTR)
                result = errno;
            continue;
        }
        for (ssize_t done = 0; done < read && result == 0;) {
            const ssize_t written = ::write(out, buffer + done, size_t(read - done));
            if (written >= 0)
                done += written;
            else if (errno != EINTR)
                result = errno;
        }
    }
    if (result == 0 && ::fsync(out) != 0)
        result = errno;
    ::close(out);
    ::close(in);
    return result;
}

// SQLite's own copy of the open bank into the new file `temporary`: one consistent state of
// the bank, whatever its journal mode. SQLite's result code.
int copyBank(sqlite3* live, const QString& temporary) {
    sqlite3* copy = nullptr;
    int rc = sqlite3_open_v2(temporary.toUtf8().constData(), &copy,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        // The copy is a file of its own until renamed: no journal beside it to leave behind.
        sqlite3_exec(copy, "pragma journal_mode=memory", nullptr, nullptr, nullptr);
        if (sqlite3_backup* step = sqlite3_backup_init(copy, "main", live, "main")) {
            rc = sqlite3_backup_step(step, -1);
            const int finished = sqlite3_backup_finish(step);
            if (rc == SQLITE_DONE)
                rc = finished;
        } else {
            rc = sqlite3_extended_errcode(copy);
        }
    }
    if (rc != SQLITE_OK)
        qCWarning(filesLog, "backup to %s: SQLite %d: %s", qPrintable(temporary), rc,
                  copy ? sqlite3_errmsg(copy) : sqlite3_errstr(rc));
    sqlite3_close(copy);
    return rc;
}

// Whether `table`'s id is SQLite's rowid. Only then may the copy make it the key without
// changing the order of the rows.
bool idIsRowid(const Bank& bank, const QString& table) {
    QSqlQuery info = bank.exec(QStringLiteral("pragma table_info(%1)").arg(table));
    int keys = 0;
    bool idKey = false;
    while (info.next()) {
        if (info.value(5).toInt() == 0)
            continue;
        ++keys;
        idKey =
            info.value(1).toString().compare(QLatin1String("id"), Qt::CaseInsensitive) == 0 &&
            info.value(2).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
    }
    return keys == 1 && idKey;
}

QString integrity(const Bank& bank) {
    QSqlQuery check = bank.exec(QStringLiteral("pragma integrity_check"));
    QStringList verdict;
    while (check.next())
        verdict << Bank::text(check, 0);
    return verdict.join(QLatin1Char('\n'));
}

// Copies the rows of `table`'s `columns` from `from` into `to`, in their order.
void copyTable(const Bank& from, Bank& to, const QString& table, const QStringList& columns) {
    const QString list = columns.join(QStringLiteral(", "));
    QSqlQuery insert = to.prepare(
        QStringLiteral("insert into %1 (%2) values (%3)")
            .arg(table, list,
                 QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','))));
    QSqlQuery rows = from.exec(QStringLiteral("select %1 from %2 order by rowid").arg(list, table));
    while (rows.next()) {
        for (int i = 0; i < columns.size(); ++i)
            insert.bindValue(i, rows.value(i));
        Bank::run(insert);
    }
}

// Copies the clean bank `from` into the new file `target`, under the program's own table and
// index statements, rows in their order: the designed tables, and the study record where
// `from` has one (a bank from before the record gets empty record tables).
void copyRows(const Bank& from, const QString& target) {
    Bank to(uniqueName("restore-target-"));
    to.create(target);
    {
        BankTransaction transaction(to);
        for (const BankSchema::Table& table : BankSchema::tables()) {
            const bool rowid = idIsRowid(from, table.name);
            to.exec(BankSchema::tableStatement(table.name, rowid));
            // Where the id is not the rowid, the rowid is copied too: it is the rows' order.
            copyTable(from, to, table.name,
                      rowid ? table.columns : QStringList{QStringLiteral("rowid")} + table.columns);
        }
        QStringList present;
        QSqlQuery master =
            from.exec(QStringLiteral("select lower(name) from sqlite_master where type='table'"));
        while (master.next())
            present << master.value(0).toString();
        for (const BankSchema::Table& table : BankSchema::recordTables()) {
            to.exec(BankSchema::tableStatement(table.name, true));
            if (present.contains(table.name))
                copyTable(from, to, table.name, BankSchema::columnsIn(from, table));
        }
        for (const QString& sql : BankSchema::indexStatements())
            to.exec(sql);
        // The new file is the program's own, made under its own statements: it carries the
        // program's record version, whatever number the backup held.
        to.exec(QStringLiteral("pragma user_version=%1").arg(BankSchema::kRecordVersion));
        transaction.commit();
    }
    const QString verdict = integrity(to);
    if (verdict != QLatin1String("ok"))
        throw BankError(SQLITE_IOERR, verdict, target);  // just written, already unreadable
}

// Why the file at `path`, an SQLite database, is no backup the program takes in: the first
// problem of the check, told the candidate's way. The author's wording goes to the log.
QString refusal(const Bank& candidate, const QList<BankChecker::Problem>& problems,
                const QString& path) {
    for (const BankChecker::Problem& problem : problems)
        qCWarning(filesLog, "restore of %s refused: %s", qPrintable(path),
                  qPrintable(problem.text));
    const QString file = shown(path);
    QStringList same;
    for (const BankChecker::Problem& problem : problems)
        if (problem.fault == problems.first().fault)
            same << problem.text;
    switch (problems.first().fault) {
        case BankChecker::Fault::Damaged:
            return QStringLiteral("文件已损坏：%1\n请选择另一个备份文件。").arg(file);
        case BankChecker::Fault::Missing:
            // The schema's own lines are the candidate's already ("缺少表 question").
            return QStringLiteral("所选文件不是本软件的题库备份：%1\n%2。")
                .arg(file, same.join(QStringLiteral("，")));
        case BankChecker::Fault::Foreign: {
            static const QHash<QString, QString> kinds = {
                {QStringLiteral("trigger"), QStringLiteral("触发器")},
                {QStringLiteral("view"), QStringLiteral("视图")},
                {QStringLiteral("table"), QStringLiteral("表")},
                {QStringLiteral("index"), QStringLiteral("索引")}};
            QStringList named;
            for (const QString& text : same) {
                const QString kind = text.section(QLatin1Char(' '), 0, 0);
                named << kinds.value(kind, kind) + QLatin1Char(' ') +
                             text.section(QLatin1Char(' '), 1);
            }
            return QStringLiteral(
                       "所选文件含有本软件的题库以外的内容（%2），为了安全，不能恢复：%1\n"
                       "请选择本软件备份的文件。")
                .arg(file, named.join(QStringLiteral("，")));
        }
        case BankChecker::Fault::Version: {
            const int version = candidate.integer(QStringLiteral("pragma user_version"));
            if (version > BankSchema::kRecordVersion)
                return QStringLiteral(
                           "所选备份来自更新版本的本软件（数据版本 %2），本软件无法使用：%1\n"
                           "请先升级本软件，再恢复这个备份。")
                    .arg(file)
                    .arg(version);
            return QStringLiteral("所选文件的数据版本（%2）无效，不是本软件的题库备份：%1")
                .arg(file)
                .arg(version);
        }
        case BankChecker::Fault::KeyType: {
            QStringList columns;
            for (const QString& text : same)
                columns << text.section(QLatin1Char(':'), 0, 0);
            return QStringLiteral("所选文件中的题库数据有误，不能恢复：%1\n编号字段 %2 不是整数。")
                .arg(file, columns.join(QStringLiteral("，")));
        }
        case BankChecker::Fault::Content:
            break;
    }
    return QStringLiteral("所选文件中的题库数据有误（%2 处），不能恢复：%1\n请选择另一个备份文件。")
        .arg(file)
        .arg(same.size());
}

// A failure while the new bank was being written, told by the bank it was to become.
QString writeFailure(const BankError& e, const QString& bankPath) {
    return e.sqliteCode() ? BankError::describe(e.sqliteCode(), bankPath) : e.message();
}

const QString kNotOpen = QStringLiteral("题库没有打开。\n请重新启动本软件后再试。");
}  // namespace

QString BankFiles::proposedBackupName(const QDate& today) {
    QString date = QLocale(QLocale::Chinese, QLocale::China).toString(today, QLocale::ShortFormat);
    date.replace(QLatin1Char('/'), QLatin1Char('-'));
    return kBackupMarker + date;
}

bool BankFiles::backup(const Bank& bank, const QString& target, QString* error) {
    const QString source = bank.filePath();
    if (source.isEmpty() || !QFileInfo::exists(source))
        return fail(error, kNotOpen);
    if (samePath(source, target))
        return fail(error, QStringLiteral("不能备份到正在使用的题库文件：%1\n请另选一个文件名。")
                               .arg(shown(target)));
    if (QFileInfo(target).isDir())
        return fail(error,
                    QStringLiteral("所选的是文件夹：%1\n请另选一个文件名。").arg(shown(target)));
    sqlite3* live = bank.handle();
    if (!live)
        return fail(error, kNotOpen);
    if (!sqlite3_get_autocommit(live))
        return fail(error, QStringLiteral("题库正在保存答题记录。\n请稍候再备份。"));

    // What earlier backups left in the chosen folder goes now.
    removeTemporariesIn(QFileInfo(target).absolutePath());
    const QString temporary = temporaryBeside(target);
    const QString note = backupNote(QFileInfo(source).absoluteFilePath());
    {
        QFile file(note);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(QFileInfo(temporary).absoluteFilePath().toUtf8());
    }
    QString reason;
    const int rc = copyBank(live, temporary);
    if (rc != SQLITE_OK) {
        reason = BankError::describe(rc, target);
    } else if (const int synced = syncPath(temporary)) {
        reason = BankError::describeSystemError(synced, target);
    } else if (const int renamed = replace(temporary, target)) {
        reason = BankError::describeSystemError(renamed, target);
    }
    if (!reason.isEmpty())
        removeWithJournal(temporary);
    QFile::remove(note);
    return reason.isEmpty() || fail(error, reason);
}

bool BankFiles::isBank(const QString& path, QString* error) {
    const QFileInfo info(path);
    const QString file = shown(path);
    if (!info.exists())
        return fail(error, QStringLiteral("找不到所选文件：%1").arg(file));
    if (info.isDir())
        return fail(error,
                    QStringLiteral("所选的是文件夹，不是题库备份：%1\n请选择文件夹里您备份的文件。")
                        .arg(file));
    if (!info.isFile())
        return fail(error, QStringLiteral("所选文件不是本软件的题库备份：%1").arg(file));
    if (info.size() == 0)
        return fail(error, QStringLiteral("所选文件是空文件，不是题库备份：%1").arg(file));
    QFile head(path);
    if (!head.open(QIODevice::ReadOnly))
        return fail(error,
                    QStringLiteral("无法读取所选文件：%1\n请检查这个文件的权限。").arg(file));
    const QByteArray start = head.read(16);
    head.close();
    if (start.startsWith("PK\x03\x04") || start.startsWith("PK\x05\x06"))
        return fail(error,
                    QStringLiteral(
                        "所选文件是压缩文件，不是题库备份：%1\n请先解压缩，再选择其中的备份文件。")
                        .arg(file));
    if (start != QByteArray("SQLite format 3\0", 16))
        return fail(error, QStringLiteral("所选文件不是本软件的题库备份：%1").arg(file));
    try {
        Bank candidate(uniqueName("bank-check-"));
        candidate.openReadOnly(path);
        const QList<BankChecker::Problem> problems = BankChecker::problems(candidate);
        if (!problems.isEmpty())
            return fail(error, refusal(candidate, problems, path));
        return true;
    } catch (const BankError& e) {
        switch (e.sqliteCode()) {
            case SQLITE_CORRUPT:
                return fail(error,
                            QStringLiteral("文件已损坏：%1\n请选择另一个备份文件。").arg(file));
            case SQLITE_NOTADB:
                return fail(error, QStringLiteral("所选文件不是本软件的题库备份：%1").arg(file));
            case SQLITE_READONLY:
                // A hot journal beside it: the file is half of an interrupted change, which
                // only a writer could undo, and the chosen file is never written.
                return fail(error, QStringLiteral("所选文件有一次没有完成的修改，不能恢复：%1\n"
                                                  "请选择另一个备份文件。")
                                       .arg(file));
            default:
                return fail(error, e.message());
        }
    }
}

bool BankFiles::restore(Bank& bank, const QString& source, QString* error) {
    const QString bankPath = bank.filePath();
    if (bankPath.isEmpty())
        return fail(error, kNotOpen);
    if (samePath(source, bankPath))
        return fail(error, QStringLiteral("所选文件就是正在使用的题库：%1\n请选择您备份的文件。")
                               .arg(shown(source)));

    // The new bank: the source's rows under the program's own schema, in a file of its own.
    const QString fresh = temporaryBeside(bankPath);
    try {
        if (!isBank(source, error))
            return false;
        Bank from(uniqueName("restore-source-"));
        from.openReadOnly(source);
        copyRows(from, fresh);
    } catch (const BankError& e) {
        removeWithJournal(fresh);
        return fail(error, writeFailure(e, bankPath));
    }
    if (const int synced = syncPath(fresh)) {
        removeWithJournal(fresh);
        return fail(error, BankError::describeSystemError(synced, bankPath));
    }

    QString reason;
    try {
        // A write of the old bank that a crash left half done is rolled back now, while the
        // bank is still the bank: its journal must never meet the new file.
        bank.exec(QStringLiteral("select count(*) from sqlite_master"));
        bank.close();
        for (const char* suffix : {"-journal", "-wal", "-shm"})
            QFile::remove(bankPath + QLatin1String(suffix));

        // The previous bank is kept beside it; an older copy of it stays until this one is
        // complete.
        const QString previous = bankPath + QStringLiteral(".bak");
        const QString previousCopy = temporaryBeside(previous);
        if (const int copied = copyFile(bankPath, previousCopy)) {
            reason = BankError::describeSystemError(copied, previous);
        } else if (const int kept = replace(previousCopy, previous)) {
            reason = BankError::describeSystemError(kept, previous);
        } else if (const int replaced = replace(fresh, bankPath)) {
            reason = BankError::describeSystemError(replaced, bankPath);
        }
        if (!reason.isEmpty())
            QFile::remove(previousCopy);
    } catch (const BankError& e) {
        reason = e.message();
    }
    if (!reason.isEmpty())
        removeWithJournal(fresh);
    try {
        bank.open(bankPath);
    } catch (const BankError& e) {
        return fail(error, reason.isEmpty() ? e.message() : reason);
    }
    return reason.isEmpty() || fail(error, reason);
}

void BankFiles::removeStaleTemporaries(const QString& bankPath) {
    const QFileInfo bank(bankPath);
    QDir folder = bank.absoluteDir();
    // Only names this class makes: the bank's or its backup's name, a dot, a unique id.
    const QStringList stale =
        folder.entryList({bank.fileName() + QStringLiteral(".*.tmp"),
                          bank.fileName() + QStringLiteral(".*.tmp-journal")},
                         QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString& name : stale)
        folder.remove(name);
    // A backup killed on its way left its temporary in the folder the candidate chose.
    removeNamedTemporary(backupNote(bank.absoluteFilePath()));
}
