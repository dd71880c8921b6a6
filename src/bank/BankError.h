#pragma once

#include <QString>
#include <exception>
#include <stdexcept>

// An error of the question bank. Its message is what the candidate reads: what happened, to
// which file, and what to do, in Chinese. Where SQLite reported the failure, SQLite's own
// words are kept as the detail, for the log only; they never reach a window.
class BankError : public std::runtime_error {
public:
    // An error already worded for the candidate.
    explicit BankError(const QString& message);
    // A failure that SQLite reported with result `sqliteCode` (primary or extended) and
    // `sqliteText` while working on `filePath`. The detail is written to the log.
    BankError(int sqliteCode, const QString& sqliteText, const QString& filePath);

    QString message() const { return m_message; }
    // SQLite's own text, or the message where SQLite had no part in the error.
    QString detail() const { return m_detail; }
    // SQLite's primary result code; 0 where SQLite had no part in the error.
    int sqliteCode() const { return m_code; }
    bool diskFull() const;

    // The candidate's sentence for SQLite result `sqliteCode` on `filePath`, naming the file;
    // SQLite's text tells which table or column a bank lacks.
    static QString describe(int sqliteCode, const QString& filePath,
                            const QString& sqliteText = {});
    // The same for a failed system call with `errno` value `errorNumber`.
    static QString describeSystemError(int errorNumber, const QString& filePath);
    // What the candidate is told of a command that failed by throwing: a bank error's own
    // message; for anything else a general sentence, its own (English) words to the log.
    static QString reasonFor(const std::exception_ptr& failure);

private:
    QString m_message;
    QString m_detail;
    int m_code = 0;
};
