/*
 * Reads and rewrites the marks a collection view leaves in the tree, using the view's flag column
 * on question and tree. Both functions return at once for a view that has no flag.
 */
#include "pages/CollectionMarks.h"

#include "bank/Bank.h"

bool CollectionMarks::hasMembers(const Bank& bank, ViewMode mode) {
    const QString flag = collectionFlag(mode);
    if (flag.isEmpty())
        return true;
    QSqlQuery members =
        bank.exec(QStringLiteral("select 1 from question where %1='1' limit 1").arg(flag));
    return members.next();
}

void CollectionMarks::mark(Bank& bank, ViewMode mode) {
    const QString flag = collectionFlag(mode);
    if (flag.isEmpty())
        return;
    BankTransaction transaction(bank);
    bank.exec(QStringLiteral("update tree set %1=''").arg(flag));
    // A tree node is marked when a readtext row pointing at it has a question whose flag is '1'.
    bank.exec(QStringLiteral("update tree set %1='1' where id in (select r.treeid from readtext r"
                             " join question q on q.readtextid = r.id where q.%1='1')")
                  .arg(flag));
    transaction.commit();
}
