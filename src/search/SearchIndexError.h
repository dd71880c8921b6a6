#pragma once

#include <QString>
#include <stdexcept>

// A fault of the search index: SQLite's result code, SQLite's own text (for the log only,
// never shown), and once known, the reason told to the candidate in Chinese, naming the file
// or folder and saying what to do.
class SearchIndexError : public std::runtime_error {
public:
    SearchIndexError(int code, const QString& detail, const QString& reason = QString())
        : std::runtime_error(detail.toStdString()),
          m_code(code),
          m_detail(detail),
          m_reason(reason) {}
    // SQLite's primary result code (SQLITE_FULL, SQLITE_CORRUPT…), 0 for a fault outside it.
    int code() const { return m_code; }
    QString detail() const { return m_detail; }
    QString reason() const { return m_reason; }

private:
    int m_code;
    QString m_detail;
    QString m_reason;
};
