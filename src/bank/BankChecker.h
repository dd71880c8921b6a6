#pragma once

#include <QList>
#include <QStringList>

class Bank;

// Checks a question bank the way the pages and the exam room will read it, so that an
// author finds a broken row before a candidate does. Each problem names the table and the
// offending row.
//
// It decides for the authors' tool and for a restore alike: the program takes in exactly the
// banks that this check passes.
class BankChecker {
public:
    // What a problem is about, for whoever must tell a candidate; the text is for the author.
    enum class Fault {
        Damaged,  // SQLite's integrity check fails
        Missing,  // a designed table or column is not there
        Foreign,  // a trigger, view, table or index the program did not design
        Version,  // the study record's version number is out of range
        KeyType,  // a key column is not an integer column, or holds other values
        Content,  // a row the pages or the exam room cannot show
    };
    struct Problem {
        Fault fault;
        QString text;
    };

    // Every problem of `bank`; empty for a bank the program may use. A damaged bank, or one
    // without its tables, is not checked further.
    static QList<Problem> problems(const Bank& bank);
    // The problems' texts.
    static QStringList check(const Bank& bank);
};
