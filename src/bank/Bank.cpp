#include "Bank.h"

#include "BankError.h"

#include <QFileInfo>
#include <QSqlError>

namespace {
QString describe(const QSqlError& error) {
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    return text;
}
}  // namespace

Bank::Bank(const QString& connectionName) : m_name(connectionName) {}

Bank::~Bank() {
    close();
}

void Bank::open(const QString& filePath) {
    try {
        openFile(filePath);
        m_openError.clear();
    } catch (const BankError& e) {
        m_openError = e.message();
        throw;
    }
}

void Bank::openFile(const QString& filePath) {
    close();
    const QFileInfo info(filePath);
    if (!info.exists())
        throw BankError(QStringLiteral("找不到题库文件：%1").arg(filePath));
    if (!info.isFile() || !info.isReadable())
        throw BankError(QStringLiteral("无法读取题库文件：%1").arg(filePath));

    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(filePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000"));
        if (!db.open()) {
            const QString message = describe(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            throw BankError(message);
        }
    }
    m_path = filePath;
    // SQLite opens lazily: only the first read tells whether the file is a database.
    try {
        exec(QStringLiteral("select count(*) from sqlite_master"));
    } catch (const BankError& e) {
        close();
        throw BankError(QStringLiteral("%1 不是题库文件（%2）").arg(filePath, e.message()));
    }
}

void Bank::create(const QString& filePath) {
    close();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(filePath);
    if (!db.open()) {
        const QString message = describe(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw BankError(message);
    }
    m_path = filePath;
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
        throw BankError(describe(query.lastError()));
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
        throw BankError(describe(query.lastError()));
}

QSqlQuery Bank::exec(const QString& sql, const QVariantList& values) const {
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (values.isEmpty()) {
        if (!query.exec(sql))
            throw BankError(describe(query.lastError()));
        return query;
    }
    if (!query.prepare(sql))
        throw BankError(describe(query.lastError()));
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
        throw BankError(describe(database().lastError()));
}

void Bank::commit() {
    if (!database().commit())
        throw BankError(describe(database().lastError()));
}

void Bank::rollback() {
    if (QSqlDatabase::contains(m_name))
        database().rollback();
}
