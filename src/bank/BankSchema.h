#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Bank;

// The tables and columns of a question bank. Ids and numbers are INTEGER, everything else
// TEXT; flags hold "1" or "". A bank made by any other SQLite tool with these tables and
// columns works as well.
class BankSchema {
public:
    struct Table {
        QString name;
        QStringList columns;
    };

    static const QList<Table>& tables();
    // The candidate's study record: tables the program adds to a bank that lacks them. A bank
    // with or without them is a complete bank; `PRAGMA user_version` tells which record
    // version a bank carries. Version 2 tells answered questions from unanswered ones; a
    // bank at version 1 lacks the columns that keep them apart. Version 3 adds the daily
    // review's schedule, its log and the candidate's settings.
    static const QList<Table>& recordTables();
    static constexpr int kRecordVersion = 3;
    // Creates the record tables, columns and indexes that `bank` lacks and raises its version,
    // keeping every stored row; the designed tables are not touched. Inside the caller's
    // transaction when one is open.
    static void addRecord(Bank& bank);
    // Opens the program's own bank: Bank::open() plus every designed table with its
    // columns, and the record tables made where missing. Each refusal is one sentence for
    // the candidate naming the file and the fault.
    static void openQuestionBank(Bank& bank, const QString& filePath);
    // Creates every designed table (and the lookup indexes) in an empty database.
    static void create(Bank& bank);
    // The program's statement that makes `table`; with `idIsRowid` false its id is a plain
    // column, so that rows keep the order (rowid) they had where they came from.
    static QString tableStatement(const QString& table, bool idIsRowid);
    // The designed tables' lookup indexes, then the record's.
    static QStringList indexStatements();
    // The designed tables or columns that `bank` lacks, and the columns missing from a record
    // table it has (for the record version it carries), as readable lines; empty when
    // complete.
    static QStringList missing(const Bank& bank);
    // The columns of `table` that `bank`'s table of that name has, in `table`'s order.
    static QStringList columnsIn(const Bank& bank, const Table& table);
    // Everything in `bank`'s schema that the program did not design: triggers, views,
    // foreign tables and indexes, an index of the program's name but another definition.
    static QStringList strangers(const Bank& bank);
};
