/*
 * Flips a question's favourite flag with one read and one write, and returns the new state.
 */
#include "pages/FavouriteToggle.h"

#include "bank/Bank.h"

std::optional<bool> FavouriteToggle::toggle(Bank& bank, int questionId) {
    QSqlQuery current =
        bank.exec(QStringLiteral("select scbt from question where id=?"), {questionId});
    if (!current.next())
        return std::nullopt;
    const bool favourite = Bank::text(current, 0) != QLatin1String("1");
    // Ends the select before the update runs on the same bank.
    current.finish();
    bank.exec(QStringLiteral("update question set scbt=? where id=?"),
              {favourite ? QStringLiteral("1") : QStringLiteral(""), questionId});
    return favourite;
}
