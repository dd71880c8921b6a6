#pragma once

#include <QStringList>

class Bank;

// The read-only preview of one question shown in the error feedback window: its type
// heading, group text, picture, stem, options and correct answer, numbered 1 (1.1 inside a
// case or shared-option group), without the question's buttons.
class PreviewBuilder {
public:
    struct Preview {
        bool found = false;
        QString questionId;
        QString questionText;  // the stem, sent with the report
        QStringList fragments;
    };

    // Throws BankError on a database error; a question that does not exist gives
    // found == false and no fragments.
    static Preview build(const Bank& bank, int questionId);
};
