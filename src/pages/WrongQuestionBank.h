#pragma once

#include <QList>
#include <QString>

class Bank;

// The questions of the wrong-question bank, as the wrong-question list shows them.
class WrongQuestionBank {
public:
    struct Member {
        int id;
        QString content;
    };

    // Every member, in id order.
    static QList<Member> members(const Bank& bank);
    // Takes the given questions out of the bank and out of the daily review, all in one
    // transaction.
    static void remove(Bank& bank, const QList<int>& questionIds);
};
