/*
 * Reads and writes the exam question counts in table ts, addressing its rows by rowid order. The
 * window's fields come from load and go back through store, which validates them and writes them
 * in one transaction. startExam copies fg into txs of the first row, and counts then reads the txs
 * values the paper is drawn with.
 */
#include "examroom/ExamParameters.h"

#include "bank/Bank.h"
#include "bank/BankError.h"

#include <QList>

namespace {
// The rows of ts in the order they were stored; the window addresses them by position.
QList<qint64> rowIds(const Bank& bank) {
    QList<qint64> ids;
    QSqlQuery rows = bank.exec(QStringLiteral("select rowid from ts order by rowid"));
    while (rows.next())
        ids.append(rows.value(0).toLongLong());
    return ids;
}

int toCount(const QString& text) {
    // Only digits can be typed; pasted text must still be a whole number in range.
    bool ok = !text.isEmpty();
    for (const QChar c : text)
        ok = ok && c.isDigit() && c.unicode() < 128;
    // toInt runs only once every character is an ASCII digit, and it still fails for text beyond
    // int range, such as "99999999999", which then throws.
    const int value = ok ? text.toInt(&ok) : 0;
    if (!ok)
        throw BankError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}
}  // namespace

ExamParameters::Fields ExamParameters::load(const Bank& bank) {
    Fields fields;
    QSqlQuery rows = bank.exec(QStringLiteral("select fg, txs from ts order by rowid"));
    for (int row = 0; row < 4 && rows.next(); ++row)
        fields[row] = Bank::text(rows, row == 0 ? 0 : 1);
    return fields;
}

ExamParameters::Outcome ExamParameters::store(Bank& bank, const Fields& fields) {
    for (const QString& field : fields)
        if (field.isEmpty())
            return Outcome::EmptyField;
    // Every field is checked for emptiness before any is parsed, so an empty field wins over a
    // non-number in an earlier one.
    for (const QString& field : fields)
        if (toCount(field) > kMaximum)
            return Outcome::TooLarge;
    // "00" is not "0": only the exact text counts here, and the matching count plays no part.
    if (fields[0] == QLatin1String("0") && fields[1] == QLatin1String("0") &&
        fields[2] == QLatin1String("0"))
        return Outcome::NothingToAsk;

    // If ts has fewer than four rows, the fields beyond them are silently not written.
    const QList<qint64> rows = rowIds(bank);
    BankTransaction transaction(bank);
    for (int row = 0; row < 4 && row < rows.size(); ++row) {
        if (row == 0)
            bank.exec(QStringLiteral("update ts set txs=?, fg=? where rowid=?"),
                      {fields[0], fields[0], rows[0]});
        else
            bank.exec(QStringLiteral("update ts set txs=? where rowid=?"),
                      {fields[row], rows[row]});
    }
    transaction.commit();
    return Outcome::Stored;
}

void ExamParameters::startExam(Bank& bank) {
    const QList<qint64> rows = rowIds(bank);
    if (!rows.isEmpty())
        bank.exec(QStringLiteral("update ts set txs=fg where rowid=?"), {rows.first()});
}

std::array<int, 4> ExamParameters::counts(const Bank& bank) {
    std::array<int, 4> counts{};
    QSqlQuery rows = bank.exec(QStringLiteral("select txs from ts order by rowid"));
    for (int row = 0; row < 4 && rows.next(); ++row)
        counts[row] = Bank::text(rows, 0).trimmed().toInt();
    return counts;
}
