#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariantList>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;

// A connection to the search index file through SQLite's own interface. Qt SQL cannot open a
// file without following symbolic links, nor say which fault stopped a write; the index needs
// both, since it lives in the data folder where anything may have been put under its name, and
// a full disk must be told as such. Each thread that works on the index opens its own.
//
// Like the bank's connection it trusts nothing in the file's schema: defensive mode, no
// trigger or view runs. Every failure throws SearchIndexError.
class SearchDatabase {
public:
    // Read for queries; Update to check an existing file (FTS5 runs its check as a write
    // statement); Create to build one.
    enum class Access { Read, Update, Create };

    // One prepared statement, finalized with it.
    class Statement {
    public:
        Statement(const SearchDatabase& database, sqlite3_stmt* statement)
            : m_database(&database), m_statement(statement) {}
        Statement(Statement&& other) noexcept;
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        ~Statement();

        // Binds values from the first parameter on (strings as text, integers, null), after
        // resetting the statement; then next() walks the rows.
        void bind(const QVariantList& values);
        // The next row; false after the last.
        bool next();
        qint64 integer(int column) const;
        QString text(int column) const;
        // The column's bytes as stored, valid until the next step.
        QByteArrayView bytes(int column) const;
        void reset();
        sqlite3_stmt* handle() const { return m_statement; }

    private:
        const SearchDatabase* m_database;
        sqlite3_stmt* m_statement;
    };

    SearchDatabase() = default;
    ~SearchDatabase();
    SearchDatabase(const SearchDatabase&) = delete;
    SearchDatabase& operator=(const SearchDatabase&) = delete;

    // Opens the file at `path`. A symbolic link anywhere in the
    // path is refused, so the caller passes the folder's real path.
    void open(const QString& path, Access access);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }
    sqlite3* handle() const { return m_db; }

    // Long statements (the checks of a large index) stop with SQLITE_INTERRUPT once `wanted`
    // says false: a worker asked to stop does not finish a check of a second first.
    void setWanted(std::function<bool()> wanted);

    // Runs statements that return no rows.
    void exec(const QString& sql) const;
    Statement prepare(const QString& sql) const;
    // The first column of the first row, or `fallback` without rows.
    qint64 integer(const QString& sql, const QVariantList& values = {}, qint64 fallback = 0) const;

    // Throws the connection's last fault.
    [[noreturn]] void fail() const;

private:
    sqlite3* m_db = nullptr;
    QString m_path;
    std::function<bool()> m_wanted;
};
