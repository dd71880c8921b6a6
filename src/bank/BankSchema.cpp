#include "BankSchema.h"

#include "Bank.h"

#include <QSet>

const QList<BankSchema::Table>& BankSchema::tables() {
    static const QList<Table> all = {
        {"tree", {"id", "parentid", "code", "nodename", "scbt", "ct"}},
        {"qtype", {"id", "code", "title"}},
        {"readtext", {"id", "treeid", "qtypeid", "content", "itemnum", "opnum"}},
        {"question",
         {"id", "readtextid", "content", "picurl", "answer", "explain", "itemnum", "scbt", "ct",
          "ct1", "lx"}},
        {"opinion", {"id", "questionid", "code", "content"}},
        {"kemu", {"ID", "mz"}},
        {"geshu", {"kemugeshu"}},
        {"ts", {"fg", "txs"}},
        {"sj", {"tid", "lx", "alt", "tg", "tgid", "da", "tp", "xx", "tjda"}},
        {"fenshu", {"tx", "sts", "dd"}},
    };
    return all;
}

void BankSchema::create(Bank& bank) {
    static const char* const statements[] = {
        "create table tree (id INTEGER PRIMARY KEY, parentid INTEGER, code INTEGER,"
        " nodename TEXT, scbt TEXT DEFAULT '', ct TEXT DEFAULT '')",
        "create table qtype (id INTEGER PRIMARY KEY, code INTEGER, title TEXT)",
        "create table readtext (id INTEGER PRIMARY KEY, treeid INTEGER, qtypeid INTEGER,"
        " content TEXT, itemnum TEXT, opnum INTEGER)",
        "create table question (id INTEGER PRIMARY KEY, readtextid INTEGER, content TEXT,"
        " picurl TEXT, answer TEXT, explain TEXT, itemnum INTEGER, scbt TEXT DEFAULT '',"
        " ct TEXT DEFAULT '', ct1 TEXT DEFAULT '', lx TEXT DEFAULT '')",
        "create table opinion (id INTEGER PRIMARY KEY, questionid INTEGER, code TEXT,"
        " content TEXT)",
        "create table kemu (ID TEXT, mz TEXT)",
        "create table geshu (kemugeshu TEXT)",
        "create table ts (fg TEXT, txs TEXT)",
        "create table sj (tid TEXT, lx TEXT, alt TEXT, tg TEXT, tgid TEXT, da TEXT, tp TEXT,"
        " xx TEXT, tjda TEXT)",
        "create table fenshu (tx TEXT, sts TEXT, dd TEXT)",
        // The pages look groups up by chapter, questions by group and options by question.
        "create index tree_parent on tree (parentid)",
        "create index readtext_tree on readtext (treeid)",
        "create index question_group on question (readtextid)",
        "create index opinion_question on opinion (questionid)",
    };
    for (const char* sql : statements)
        bank.exec(QString::fromLatin1(sql));
}

QStringList BankSchema::missing(const Bank& bank) {
    QStringList problems;
    for (const Table& table : tables()) {
        QSet<QString> present;
        QSqlQuery info = bank.exec(QStringLiteral("pragma table_info(%1)").arg(table.name));
        while (info.next())
            present.insert(info.value(1).toString().toLower());
        if (present.isEmpty()) {
            problems << QStringLiteral("缺少表 %1").arg(table.name);
            continue;
        }
        for (const QString& column : table.columns) {
            if (!present.contains(column.toLower()))
                problems << QStringLiteral("表 %1 缺少字段 %2").arg(table.name, column);
        }
    }
    return problems;
}
