/*
 * Fills a BankSubject from the first row, by rowid, of kemu and of geshu; an empty table leaves
 * those fields unset.
 */
#include "bank/BankSubject.h"

#include "bank/Bank.h"

BankSubject BankSubject::read(const Bank& bank) {
    BankSubject subject;
    QSqlQuery kemu = bank.exec(QStringLiteral("select ID, mz from kemu order by rowid"));
    if (kemu.next()) {
        subject.name = Bank::text(kemu, 0);
        subject.key = Bank::text(kemu, 1);
    }
    QSqlQuery count = bank.exec(QStringLiteral("select kemugeshu from geshu order by rowid"));
    if (count.next())
        subject.questionCount = Bank::text(count, 0);
    return subject;
}
