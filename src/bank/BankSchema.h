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
    // Creates every table (and the lookup indexes) in an empty database.
    static void create(Bank& bank);
    // The program's statement that makes `table`; with `idIsRowid` false its id is a plain
    // column, so that rows keep the order (rowid) they had where they came from.
    static QString tableStatement(const QString& table, bool idIsRowid);
    static QStringList indexStatements();
    // The tables or columns that `bank` lacks, as readable lines; empty when complete.
    static QStringList missing(const Bank& bank);
    // Everything in `bank`'s schema that the program did not design: triggers, views,
    // foreign tables and indexes, an index of the program's name but another definition.
    static QStringList strangers(const Bank& bank);
};
