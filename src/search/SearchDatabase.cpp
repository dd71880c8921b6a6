/*
 * Wraps one SQLite connection to the index file. open sets the access flags and hardening and
 * registers contains_text; prepare hands out Statement objects that bind, step and read columns;
 * close releases the handle. Every failure, from the connection or from any statement, goes
 * through fail(), which throws SearchIndexError carrying the primary result code and SQLite's
 * message. The wanted callback is kept on the object rather than the handle, so open installs it
 * again on each new connection.
 */
#include "search/SearchDatabase.h"

#include "search/SearchIndexError.h"

#include <sqlite3.h>
#include <QFile>
#include <cstring>

namespace {
// contains_text(haystack, needle): whether the bytes of the needle occur in the haystack.
// UTF-8 never matches in the middle of a character, so a byte search is a character search,
// and a far faster one than SQLite's instr() when every row of the index is read.
void containsText(sqlite3_context* context, int, sqlite3_value** values) {
    // sqlite3_value_text is read before sqlite3_value_bytes so the byte count is that of the UTF-8
    // text just produced; a NULL value gives a null pointer here.
    const void* haystack = sqlite3_value_text(values[0]);
    const int haystackBytes = sqlite3_value_bytes(values[0]);
    const void* needle = sqlite3_value_text(values[1]);
    const int needleBytes = sqlite3_value_bytes(values[1]);
    // Gives 0 when either side is NULL or the needle is empty, so an empty search never counts as
    // found; otherwise 1 exactly when memmem finds the needle's bytes.
    sqlite3_result_int(context, haystack && needle && needleBytes > 0 &&
                                    memmem(haystack, haystackBytes, needle, needleBytes));
}
}  // namespace

SearchDatabase::~SearchDatabase() {
    close();
}

void SearchDatabase::open(const QString& path, Access access) {
    // Reopening drops the previous connection first, so one object never holds two handles.
    close();
    // NOFOLLOW makes SQLite refuse a symbolic link in the path; NOMUTEX leaves the connection
    // unlocked, so it must stay on the thread that uses it.
    int flags = SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX;
    if (access == Access::Read)
        flags |= SQLITE_OPEN_READONLY;
    else if (access == Access::Update)
        flags |= SQLITE_OPEN_READWRITE;
    else
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // When sqlite3_open_v2 fails it may still return a handle holding the message, which must
        // be closed; with no handle only the code's generic text is left.
        const QString detail = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        // The low byte is the primary result code, so callers compare against SQLITE_FULL,
        // SQLITE_CANTOPEN and the like, never an extended code.
        throw SearchIndexError(rc & 0xff, detail);
    }
    m_db = db;
    m_path = path;
    // Keeps sqlite3_errcode primary as well, matching the mask used in fail().
    sqlite3_extended_result_codes(m_db, 0);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    // Registered as deterministic and innocuous so queries can call it even though the schema is
    // not trusted.
    if (sqlite3_create_function_v2(m_db, "contains_text", 2,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                   containsText, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail();
    // Short texts read every row: mapped, the pages are not copied on the way.
    exec(QStringLiteral("pragma mmap_size=268435456"));
    // A callback set before open, or kept from an earlier connection, is installed on this one.
    if (m_wanted)
        setWanted(m_wanted);
}

void SearchDatabase::setWanted(std::function<bool()> wanted) {
    m_wanted = std::move(wanted);
    if (!m_db)
        return;
    // Every 10000 virtual machine steps SQLite calls the handler; returning 1 interrupts the
    // running statement. Passing 0 steps removes the handler when no callback is given.
    sqlite3_progress_handler(
        m_db, m_wanted ? 10000 : 0,
        [](void* self) {
            const auto& wanted = static_cast<SearchDatabase*>(self)->m_wanted;
            return wanted && !wanted() ? 1 : 0;
        },
        this);
}

void SearchDatabase::close() {
    if (!m_db)
        return;
    // sqlite3_close_v2 lets statements still open finish before the handle is freed, so closing
    // with live Statement objects does not fail.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_path.clear();
}

void SearchDatabase::fail() const {
    if (!m_db)
        throw SearchIndexError(SQLITE_MISUSE, QStringLiteral("the search index is not open"));
    // Reports whatever the connection last recorded, so it must be called straight after the
    // failing call, before another call replaces it.
    throw SearchIndexError(sqlite3_errcode(m_db) & 0xff, QString::fromUtf8(sqlite3_errmsg(m_db)));
}

void SearchDatabase::exec(const QString& sql) const {
    if (!m_db)
        fail();
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        fail();
}

SearchDatabase::Statement SearchDatabase::prepare(const QString& sql) const {
    if (!m_db)
        fail();
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    // PERSISTENT tells SQLite the statement will be stepped many times, as the loops of the build
    // and the search do.
    if (sqlite3_prepare_v3(m_db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement, nullptr) != SQLITE_OK)
        fail();
    return Statement(*this, statement);
}

qint64 SearchDatabase::integer(const QString& sql, const QVariantList& values,
                               qint64 fallback) const {
    Statement statement = prepare(sql);
    statement.bind(values);
    // Without a row the fallback is returned; the statement is finalized when it leaves scope.
    return statement.next() ? statement.integer(0) : fallback;
}

SearchDatabase::Statement::Statement(Statement&& other) noexcept
    : m_database(other.m_database), m_statement(other.m_statement) {
    // The moved-from object holds null, and finalizing null does nothing, so only one owner
    // finalizes.
    other.m_statement = nullptr;
}

SearchDatabase::Statement::~Statement() {
    sqlite3_finalize(m_statement);
}

void SearchDatabase::Statement::bind(const QVariantList& values) {
    // Resetting first lets a statement that has been stepped be bound again, as each detail lookup
    // and chunked insert does.
    sqlite3_reset(m_statement);
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& value = values.at(i);
        int rc = SQLITE_OK;
        switch (value.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(m_statement, i + 1, value.toLongLong());
                break;
            case QMetaType::QString: {
                // Text as text: an empty string never turns into NULL on the way.
                static const char16_t empty[] = u"";
                const QString text = value.toString();
                // A null QString has no data pointer, which SQLite would bind as NULL; pointing at
                // a static empty string binds a text of length zero instead.
                const void* data =
                    text.isNull() ? static_cast<const void*>(empty) : text.constData();
                rc = sqlite3_bind_text16(m_statement, i + 1, data,
                                         int(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QByteArray: {
                const QByteArray bytes = value.toByteArray();
                rc = sqlite3_bind_blob(m_statement, i + 1, bytes.constData(), int(bytes.size()),
                                       SQLITE_TRANSIENT);
                break;
            }
            default:
                // Any other type is bound as an integer when it converts, and as NULL when it is
                // null.
                rc = value.isNull() ? sqlite3_bind_null(m_statement, i + 1)
                                    : sqlite3_bind_int64(m_statement, i + 1, value.toLongLong());
        }
        if (rc != SQLITE_OK)
            m_database->fail();
    }
}

bool SearchDatabase::Statement::next() {
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // fail() throws, so control never leaves here without a row or the end.
    m_database->fail();
}

qint64 SearchDatabase::Statement::integer(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

QString SearchDatabase::Statement::text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    // A NULL column gives a null QString, told apart from empty text by isNull.
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column)) : QString();
}

QByteArrayView SearchDatabase::Statement::bytes(int column) const {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
    // Points into SQLite's buffer, so the caller copies it, as toByteArray does, before stepping
    // again.
    return QByteArrayView(data, sqlite3_column_bytes(m_statement, column));
}

void SearchDatabase::Statement::reset() {
    sqlite3_reset(m_statement);
}
