#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

struct sqlite3;

// The connection to the question bank, an SQLite file. One instance serves the whole
// user interface; every window reaches the bank through it.
//
// Qt SQL reports failures by return value; this class turns them into BankError so that
// a command either runs to its end or stops with a message that names the bank file and what
// went wrong (SQLite's own words go to the log).
//
// A bank file may come from elsewhere (a restored backup, a copy shared by others), so every
// connection treats its schema as untrusted: SQLite's defensive mode is on, schema functions
// are not trusted, and triggers and views never run.
class Bank {
public:
    explicit Bank(const QString& connectionName = QStringLiteral("bank"));
    ~Bank();
    Bank(const Bank&) = delete;
    Bank& operator=(const Bank&) = delete;

    // Opens an existing bank file for reading and writing. Refuses a missing or empty file
    // (SQLite would silently make a database of it), a file that cannot be written, one that
    // another program holds locked, and a file that is not an SQLite database. A bank left in
    // write-ahead mode is turned back into one self-contained file.
    void open(const QString& filePath);
    // Opens a file only to read it; nothing of it changes, not even a journal beside it.
    void openReadOnly(const QString& filePath);
    // Closes the bank after an open that has to be refused, keeps the reason for the
    // commands that find no bank, and throws it (see BankSchema::openQuestionBank).
    [[noreturn]] void refuseOpen(const QString& reason);
    // Creates a new, empty database file (used by the bank builder).
    void create(const QString& filePath);
    void close();
    bool isOpen() const;
    QString filePath() const { return m_path; }
    QSqlDatabase database() const;
    // SQLite's own handle of the open connection, for what Qt SQL does not offer.
    sqlite3* handle() const;

    // Runs one statement with bound values; throws BankError on failure. The query is
    // forward-only: walk it with next().
    QSqlQuery exec(const QString& sql, const QVariantList& values = {}) const;
    // Prepares a statement for repeated use with different bound values.
    QSqlQuery prepare(const QString& sql) const;
    static void run(QSqlQuery& query, const QVariantList& values = {});

    // The first column of the first row as an integer, or `fallback` without rows.
    int integer(const QString& sql, const QVariantList& values = {}, int fallback = 0) const;

    // A field read the way the program reads every field: as text, NULL as "".
    static QString text(const QSqlQuery& query, int column);

    // Whether a transaction is open on the connection.
    bool inTransaction() const;
    void begin();
    void commit();
    void rollback();

private:
    enum class Access { ReadWrite, ReadOnly };
    void openFile(const QString& filePath, Access access);
    void openRemembering(const QString& filePath, Access access);
    // Opens the connection with the program's safety settings; throws if SQLite refuses.
    void connectTo(const QString& filePath, const QString& options);

    QString m_name;
    QString m_path;
    QString m_openError;  // why the last open failed, told again to whoever needs the bank
};

// All-or-nothing scope for commands that write several rows: rolls back unless committed.
class BankTransaction {
public:
    explicit BankTransaction(Bank& bank) : m_bank(bank) { m_bank.begin(); }
    ~BankTransaction() {
        if (!m_done)
            m_bank.rollback();
    }
    void commit() {
        m_bank.commit();
        m_done = true;
    }

private:
    Bank& m_bank;
    bool m_done = false;
};
