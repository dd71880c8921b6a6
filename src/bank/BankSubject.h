#pragma once

#include <QString>
#include <optional>

class Bank;

// What a bank says about itself: the subject it holds (first row of `kemu`) and the number
// of questions it announces (first row of `geshu`).
struct BankSubject {
    QString name;
    QString key;                           // names the subject on the update server
    std::optional<QString> questionCount;  // nothing when `geshu` has no row

    static BankSubject read(const Bank& bank);
};
