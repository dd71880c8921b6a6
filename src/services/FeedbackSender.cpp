/*
 * Stores a FeedbackReport as one row of the maker's feedback table over a Qt SQL connection. The
 * base class's insert prepares a statement with fourteen placeholders and binds report.values() by
 * position, so the column list here and the order in FeedbackReport::values must match.
 * OdbcFeedbackSender builds a FreeTDS connection string from its items and opens a QODBC
 * connection under a name unique to the instance. It then checks the cancel flag and only after
 * that inserts. The destructor and each send close and remove any connection still registered
 * under that name.
 */
#include "services/FeedbackSender.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

QString FeedbackSender::insertStatement() {
    return QStringLiteral(
        "insert into yiyao (kemu,tihao,tigan,tupian , kaoshidg ,xueke , chenjiu , cuobiezi ,"
        " silutigan ,silutp,siluddaan , silucbz ,shiticf ,shuoming) "
        "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
}

// Value i goes into placeholder i, so the fourteen values fill the fourteen columns one for one.
bool FeedbackSender::insert(QSqlDatabase& database, const FeedbackReport& report, QString* error) {
    QSqlQuery query(database);
    if (!query.prepare(insertStatement())) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    const QVariantList values = report.values();
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec()) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    return true;
}

OdbcFeedbackSender::OdbcFeedbackSender(const QString& dataSource)
    : m_connectionName(QStringLiteral("feedback-") + QUuid::createUuid().toString(QUuid::Id128)) {
    m_items.dataSource = dataSource;
}

OdbcFeedbackSender::~OdbcFeedbackSender() {
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase::database(m_connectionName, false).close();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

QString OdbcFeedbackSender::connectionString(const ConnectionItems& items) {
    // The driver library is named directly where it is installed, so that no ODBC
    // configuration file is needed.
    QString driver = QStringLiteral("{FreeTDS}");
    // The first path that exists wins. If none does, the driver stays the registered name
    // "{FreeTDS}", which the ODBC configuration must then resolve.
    for (const char* path :
         {"/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so",
          "/usr/lib/aarch64-linux-gnu/odbc/libtdsodbc.so", "/usr/lib/odbc/libtdsodbc.so"}) {
        if (QFileInfo::exists(QString::fromLatin1(path))) {
            driver = QString::fromLatin1(path);
            break;
        }
    }
    QString host = items.dataSource;
    QString port = QStringLiteral("1433");
    const int colon = host.lastIndexOf(QLatin1Char(':'));
    // A colon at index 0 is not taken as a separator. For example, "srv:1500" gives host "srv" and
    // port "1500", while plain "srv" keeps port 1433.
    if (colon > 0) {
        port = host.mid(colon + 1);
        host = host.left(colon);
    }
    // Braces keep a value with ";" or "=" in one piece.
    const auto braced = [](const QString& value) {
        // Inside braces a closing brace is written twice, so "a}b" becomes "{a}}b}". The driver,
        // host and port are passed unbraced.
        return QLatin1Char('{') + QString(value).replace(QLatin1Char('}'), QLatin1String("}}")) +
               QLatin1Char('}');
    };
    return QStringLiteral(
               "DRIVER=%1;SERVER=%2;PORT=%3;DATABASE=%4;UID=%5;PWD=%6;"
               "TDS_Version=7.3;ClientCharset=UTF-8;APP=%7")
        .arg(driver, host, port, braced(items.catalog), braced(items.userId),
             braced(items.password), QStringLiteral("mingtu"));
}

QString OdbcFeedbackSender::connectOptions() {
    // Both the login time-out and the connection time-out take kTimeoutSeconds (10), so the driver
    // bounds how long a send can block the worker.
    return QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1")
        .arg(kTimeoutSeconds);
}

bool OdbcFeedbackSender::send(const FeedbackReport& report, QString* error,
                              const std::atomic<bool>& cancelled) {
    // A connection left over from an earlier send on this sender is closed and dropped before a
    // fresh one is added under the same name.
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase::database(m_connectionName, false).close();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_connectionName);
    if (!database.isValid()) {
        if (error)
            *error = QStringLiteral("QODBC driver not available");
        return false;
    }
    database.setDatabaseName(connectionString(m_items));
    database.setConnectOptions(connectOptions());
    if (!database.open()) {
        if (error)
            *error = database.lastError().text();
        return false;
    }
    // The flag is read only once, after the slow open. A cancel that arrives after this point no
    // longer stops the insert.
    if (cancelled) {
        if (error)
            *error = QStringLiteral("cancelled");
        return false;
    }
    return insert(database, report, error);
}
