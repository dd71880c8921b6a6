#pragma once

#include <QStringList>

class Bank;

// Checks a question bank the way the pages and the exam room will read it, so that an
// author finds a broken row before a candidate does. Each problem names the table and the
// offending row.
class BankChecker {
public:
    static QStringList check(const Bank& bank);
};
