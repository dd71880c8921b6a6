/*
 * Reads and clears membership in the wrong-question bank, which is a question row whose ct column
 * holds '1'. Removal clears that mark and drops the questions from the review record inside one
 * transaction, committed only after both steps have run.
 */
#include "pages/WrongQuestionBank.h"

#include "bank/Bank.h"
#include "record/ReviewRecord.h"

QList<WrongQuestionBank::Member> WrongQuestionBank::members(const Bank& bank) {
    QList<Member> list;
    QSqlQuery query =
        bank.exec(QStringLiteral("select id, content from question where ct='1' order by id"));
    while (query.next())
        list.append({query.value(0).toInt(), Bank::text(query, 1)});
    return list;
}

void WrongQuestionBank::remove(Bank& bank, const QList<int>& questionIds) {
    // An empty list returns before a transaction is opened.
    if (questionIds.isEmpty())
        return;
    BankTransaction transaction(bank);
    // Prepared once and rerun for each id; an id with no question row updates nothing.
    QSqlQuery clear = bank.prepare(QStringLiteral("update question set ct='' where id=?"));
    for (int id : questionIds)
        Bank::run(clear, {id});
    // A question the candidate takes out of the wrong-question bank is no longer reviewed.
    ReviewRecord::remove(bank, questionIds);
    transaction.commit();
}
