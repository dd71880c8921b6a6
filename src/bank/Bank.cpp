#include "bank/Bank.h"

#include "bank/BankError.h"

#include <sqlite3.h>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>

namespace {
sqlite3* handleOf(const QSqlDriver* driver) {
    const QVariant handle = driver ? driver->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.data());
}

// SQLite's result code of a failure Qt SQL reported. Qt passes it on for a statement, not for
// a commit; there the connection still holds it.
int resultCode(const QSqlError& error, sqlite3* db) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    if (ok && code != SQLITE_OK)
        return code;
    return db ? sqlite3_extended_errcode(db) : SQLITE_ERROR;
}

// The error to throw for a failure Qt SQL reported on a connection: the candidate reads what
// it means for the bank file, the log what SQLite said.
BankError failure(const QSqlError& error, const QSqlDriver* driver) {
    sqlite3* db = handleOf(driver);
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
    return BankError(resultCode(error, db), text, file ? QString::fromUtf8(file) : QString());
}
}  // namespace

Bank::Bank(const QString& connectionName) : m_name(connectionName) {}

Bank::~Bank() {
    close();
}

void Bank::open(const QString& filePath) {
    openRemembering(filePath, Access::ReadWrite);
}

void Bank::openReadOnly(const QString& filePath) {
    openRemembering(filePath, Access::ReadOnly);
}

void Bank::openRemembering(const QString& filePath, Access access) {
    // Why the last open failed stays at hand for the commands that find no bank.
    try {
        openFile(filePath, access);
        m_openError.clear();
    } catch (const BankError& e) {
        m_openError = e.message();
        throw;
    }
}

void Bank::refuseOpen(const QString& reason) {
    m_openError = reason;
    close();
    throw BankError(reason);
}

namespace {
// Connection settings that keep a hostile schema from acting: no trigger or view runs, schema
// functions are untrusted, and the file's structure cannot be written around SQLite.
void harden(sqlite3* db) {
    if (!db)
        return;
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
}

bool isLocked(const QSqlError& error) {
    const int code = error.nativeErrorCode().toInt() & 0xff;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// Waits for another connection's write to end before giving up.
const QString kBusyTimeout = QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000");
}  // namespace

void Bank::openFile(const QString& filePath, Access access) {
    close();
    const QFileInfo info(filePath);
    if (!info.exists())
        throw BankError(QStringLiteral("找不到题库文件：%1").arg(filePath));
    if (!info.isFile() || !info.isReadable())
        throw BankError(QStringLiteral("无法读取题库文件：%1").arg(filePath));
    if (info.size() == 0)
        throw BankError(QStringLiteral("题库文件 %1 是空文件，不是题库。").arg(filePath));
    // SQLite writes its journal beside the bank, so the folder must be writable as well.
    // The owner's write bit counts even for an administrator, who could write regardless.
    if (access == Access::ReadWrite && (!info.isWritable() || !info.permission(QFile::WriteOwner) ||
                                        !QFileInfo(info.absolutePath()).isWritable()))
        throw BankError(
            QStringLiteral("题库文件 %1 是只读的，无法保存答题记录。请取消只读后重新启动本软件。")
                .arg(filePath));

    connectTo(filePath, access == Access::ReadOnly
                            ? kBusyTimeout + QStringLiteral(";QSQLITE_OPEN_READONLY")
                            : kBusyTimeout);
    // SQLite opens lazily: only the first read tells whether the file is a database. That
    // read also rolls back what a crashed writer left half done.
    QSqlError reason;
    {
        QSqlQuery first(database());
        first.exec(QStringLiteral("pragma trusted_schema=off"));
        if (!first.exec(QStringLiteral("select count(*) from sqlite_master")))
            reason = first.lastError();
    }
    if (reason.isValid()) {
        close();
        if (isLocked(reason))
            throw BankError(
                QStringLiteral("题库文件 %1 正被另一个程序使用，请关闭那个程序后重新启动本软件。")
                    .arg(filePath));
        throw BankError(resultCode(reason, nullptr), reason.databaseText(), filePath);
    }
    if (access == Access::ReadWrite) {
        // The bank stays one file, so that a copy of the file is a copy of the bank.
        QString mode;
        {
            QSqlQuery query(database());
            if (query.exec(QStringLiteral("pragma journal_mode=delete")) && query.next())
                mode = query.value(0).toString();
        }
        if (mode.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0) {
            close();
            throw BankError(
                QStringLiteral("题库文件 %1 无法转为单一文件模式，可能正被另一个程序使用。")
                    .arg(filePath));
        }
    }
}

void Bank::create(const QString& filePath) {
    close();
    connectTo(filePath, kBusyTimeout);
}

void Bank::connectTo(const QString& filePath, const QString& options) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(filePath);
        db.setConnectOptions(options);
        if (!db.open()) {
            const QSqlError error = db.lastError();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            throw BankError(resultCode(error, nullptr), error.databaseText(), filePath);
        }
    }
    m_path = filePath;
    harden(handle());
}

sqlite3* Bank::handle() const {
    return handleOf(database().driver());
}

bool Bank::inTransaction() const {
    sqlite3* db = handle();
    return db && sqlite3_get_autocommit(db) == 0;
}

void Bank::close() {
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_path.clear();
}

bool Bank::isOpen() const {
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase Bank::database() const {
    if (!QSqlDatabase::contains(m_name))
        throw BankError(m_openError.isEmpty() ? QStringLiteral("题库没有打开") : m_openError);
    return QSqlDatabase::database(m_name, false);
}

QSqlQuery Bank::prepare(const QString& sql) const {
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw failure(query.lastError(), query.driver());
    return query;
}

void Bank::run(QSqlQuery& query, const QVariantList& values) {
    // Text is stored as text: an empty string never turns into NULL on the way.
    static const QString empty(QLatin1String(""));
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& value = values.at(i);
        if (value.typeId() == QMetaType::QString && value.toString().isNull())
            query.bindValue(i, empty);
        else
            query.bindValue(i, value);
    }
    if (!query.exec())
        throw failure(query.lastError(), query.driver());
}

QSqlQuery Bank::exec(const QString& sql, const QVariantList& values) const {
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (values.isEmpty()) {
        if (!query.exec(sql))
            throw failure(query.lastError(), query.driver());
        return query;
    }
    if (!query.prepare(sql))
        throw failure(query.lastError(), query.driver());
    run(query, values);
    return query;
}

int Bank::integer(const QString& sql, const QVariantList& values, int fallback) const {
    QSqlQuery query = exec(sql, values);
    return query.next() ? query.value(0).toInt() : fallback;
}

QString Bank::text(const QSqlQuery& query, int column) {
    const QVariant value = query.value(column);
    return value.isNull() ? QString() : value.toString();
}

void Bank::begin() {
    if (!database().transaction())
        throw failure(database().lastError(), database().driver());
}

void Bank::commit() {
    if (!database().commit())
        throw failure(database().lastError(), database().driver());
}

void Bank::rollback() {
    if (QSqlDatabase::contains(m_name))
        database().rollback();
}
