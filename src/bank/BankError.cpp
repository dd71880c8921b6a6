/*
 * Turns SQLite result codes and errno values into the Chinese sentences a candidate reads, naming
 * the file with native separators. The SQLite constructor keeps the primary code and logs SQLite's
 * own text. describe picks a sentence from the primary code. describeSystemError maps an errno
 * onto the nearest SQLite code and reuses describe. reasonFor rethrows a captured exception to
 * choose between a bank error's own message and a general sentence.
 */
#include "bank/BankError.h"

#include <sqlite3.h>
#include <QDir>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <cerrno>

namespace {
Q_LOGGING_CATEGORY(bankLog, "mingtu.bank")

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}
}  // namespace

BankError::BankError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message), m_detail(message) {}

// Extended codes carry the primary code in their low byte: SQLITE_IOERR_WRITE is 778, and 778 &
// 0xff gives 10, SQLITE_IOERR, which diskFull and describe then test.
BankError::BankError(int sqliteCode, const QString& sqliteText, const QString& filePath)
    : std::runtime_error(sqliteText.toStdString()),
      m_message(describe(sqliteCode, filePath, sqliteText)),
      m_detail(sqliteText),
      m_code(sqliteCode & 0xff) {
    // The log is the one place SQLite's text is kept, since the candidate's message keeps at most
    // a table or column name from it.
    qCWarning(bankLog, "%s: SQLite %d: %s", qPrintable(filePath), sqliteCode,
              qPrintable(sqliteText));
}

bool BankError::diskFull() const {
    return m_code == SQLITE_FULL;
}

QString BankError::describe(int sqliteCode, const QString& filePath, const QString& sqliteText) {
    const QString file = shown(filePath);
    // A bank made by another tool may lack a table or column the command reads: that much of
    // SQLite's words the candidate is told, in the bank's terms.
    static const QRegularExpression lacking(QStringLiteral("^no such (table|column): (\\S+)"));
    const QRegularExpressionMatch missing = lacking.match(sqliteText);
    // Only a plain SQLITE_ERROR whose text starts like "no such column: scbt" gets this sentence:
    // captured(1) chooses 表 or 字段, and captured(2) supplies the name.
    if ((sqliteCode & 0xff) == SQLITE_ERROR && missing.hasMatch())
        return QStringLiteral(
                   "题库文件 %1 缺少%2 %3，操作没有完成。\n"
                   "请用“数据还原”恢复您备份的题库，或重新安装本软件。")
            .arg(file,
                 missing.captured(1) == QLatin1String("table") ? QStringLiteral("表")
                                                               : QStringLiteral("字段"),
                 missing.captured(2));
    switch (sqliteCode & 0xff) {
        case SQLITE_FULL:
            return QStringLiteral("磁盘空间不足，无法写入 %1。\n请清理磁盘，腾出空间后重试。")
                .arg(file);
        case SQLITE_READONLY:
            return QStringLiteral("%1 是只读的，无法写入。\n请取消只读后重试。").arg(file);
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return QStringLiteral("没有权限读写 %1。\n请检查这个文件的权限后重试。").arg(file);
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return QStringLiteral("%1 正被另一个程序使用。\n请关闭那个程序后重试。").arg(file);
        case SQLITE_CORRUPT:
            return QStringLiteral("文件已损坏：%1\n请用“数据还原”恢复您备份的题库。").arg(file);
        case SQLITE_NOTADB:
            return QStringLiteral(
                       "%1 不是题库文件，或者已经损坏。\n请用“数据还原”恢复您备份的题库。")
                .arg(file);
        case SQLITE_IOERR:
            return QStringLiteral("读写 %1 时磁盘出错。\n请检查磁盘后重试。").arg(file);
        case SQLITE_CANTOPEN:
            return QStringLiteral(
                       "无法打开 %1。\n请检查这个文件和它所在的文件夹是否存在、能否读写。")
                .arg(file);
        case SQLITE_NOMEM:
            return QStringLiteral("内存不足，对 %1 的操作没有完成。\n请关闭其他程序后重试。")
                .arg(file);
        // Any other primary code, including an SQLITE_ERROR without a missing-name text, gets the
        // general retry sentence.
        default:
            return QStringLiteral(
                       "读写 %1 时出错，操作没有完成。\n请重试；如果仍然出错，请重新启动本软件。")
                .arg(file);
    }
}

// sqliteText is left empty here, so the missing-name branch never applies, and an errno with no
// listed counterpart ends in the general SQLITE_ERROR sentence.
QString BankError::describeSystemError(int errorNumber, const QString& filePath) {
    switch (errorNumber) {
        case ENOSPC:
        case EDQUOT:
            return describe(SQLITE_FULL, filePath);
        case EROFS:
            return describe(SQLITE_READONLY, filePath);
        case EACCES:
        case EPERM:
            return describe(SQLITE_PERM, filePath);
        case ENOMEM:
            return describe(SQLITE_NOMEM, filePath);
        case EIO:
            return describe(SQLITE_IOERR, filePath);
        case ENOENT:
        case ENOTDIR:
        case EISDIR:
            return describe(SQLITE_CANTOPEN, filePath);
        default:
            return describe(SQLITE_ERROR, filePath);
    }
}

// Rethrowing is how the object inside an exception_ptr is reached. BankError must be caught before
// std::exception, because it derives from it.
QString BankError::reasonFor(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const BankError& e) {
        return e.message();
    } catch (const std::exception& e) {
        qWarning("unhandled error: %s", e.what());
    } catch (...) {
        qWarning("unhandled error");
    }
    // Reached for every exception that is not a BankError, after it has been logged.
    return QStringLiteral("程序出错，操作没有完成。\n请重试；如果仍然出错，请重新启动本软件。");
}
