#include "bank/BankSchema.h"

#include "bank/Bank.h"
#include "bank/BankError.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <iterator>
#include <optional>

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

const QList<BankSchema::Table>& BankSchema::recordTables() {
    static const QList<Table> all = {
        {"study_page_test", {"id", "taken_at", "chapter_id", "view", "answered"}},
        {"study_page_test_type", {"test_id", "question_type", "questions", "right_answers"}},
        {"study_question",
         {"question_id", "times_answered", "times_right", "last_answered_at", "last_right",
          "times_unanswered"}},
        {"study_exam",
         {"id", "handed_in_at", "drawn_single", "drawn_multiple", "drawn_case", "drawn_matching",
          "minutes_used", "answered"}},
        {"study_exam_section", {"exam_id", "section", "questions", "right_answers"}},
        {"study_review",
         {"question_id", "due", "stability", "difficulty", "repetitions", "lapses", "last_review",
          "left_schedule"}},
        {"study_review_log", {"question_id", "reviewed_at", "correct"}},
        {"study_setting", {"name", "value"}},
    };
    return all;
}

namespace {
// The program's own statements. A restored bank is made from these, never from the
// statements stored in the file it came from.
struct Statement {
    const char* name;
    const char* sql;
};
const Statement kTables[] = {
    {"tree",
     "create table tree (id INTEGER PRIMARY KEY, parentid INTEGER, code INTEGER,"
     " nodename TEXT, scbt TEXT DEFAULT '', ct TEXT DEFAULT '')"},
    {"qtype", "create table qtype (id INTEGER PRIMARY KEY, code INTEGER, title TEXT)"},
    {"readtext",
     "create table readtext (id INTEGER PRIMARY KEY, treeid INTEGER, qtypeid INTEGER,"
     " content TEXT, itemnum TEXT, opnum INTEGER)"},
    {"question",
     "create table question (id INTEGER PRIMARY KEY, readtextid INTEGER, content TEXT,"
     " picurl TEXT, answer TEXT, explain TEXT, itemnum INTEGER, scbt TEXT DEFAULT '',"
     " ct TEXT DEFAULT '', ct1 TEXT DEFAULT '', lx TEXT DEFAULT '')"},
    {"opinion",
     "create table opinion (id INTEGER PRIMARY KEY, questionid INTEGER, code TEXT,"
     " content TEXT)"},
    {"kemu", "create table kemu (ID TEXT, mz TEXT)"},
    {"geshu", "create table geshu (kemugeshu TEXT)"},
    {"ts", "create table ts (fg TEXT, txs TEXT)"},
    // The exam paper, one row per entry in paper order: tid the paper number ("7", or "12.2"
    // for the second question of case 12), lx the section ("a1" single choice, "a2" multiple
    // choice, "a3" case, "a4" shared options), alt the case text or the shared option list,
    // tg the stem, tgid the question id (the group id for "a4"), da the right answer, tp the
    // picture, xx the number of shared options, tjda the candidate's stored answer.
    {"sj",
     "create table sj (tid TEXT, lx TEXT, alt TEXT, tg TEXT, tgid TEXT, da TEXT, tp TEXT,"
     " xx TEXT, tjda TEXT)"},
    {"fenshu", "create table fenshu (tx TEXT, sts TEXT, dd TEXT)"},
    // The study record. Times are "yyyy-MM-dd hh:mm:ss", so that text order is time order.
    // A question the candidate left unanswered in a graded page or paper is "seen, not
    // answered": it counts neither as practised nor as wrong.
    // Every page test (提交试卷): the chapter on display, the view it was taken in
    // ("exercise", "favourites" or "wrong") and how many of its questions were answered
    // (NULL from version 1, which counted every graded question as answered).
    {"study_page_test",
     "create table study_page_test (id INTEGER PRIMARY KEY, taken_at TEXT, chapter_id INTEGER,"
     " view TEXT, answered INTEGER)"},
    // Per question type (qtype.title) of a page test: questions graded and answered right.
    {"study_page_test_type",
     "create table study_page_test_type (test_id INTEGER, question_type TEXT, questions INTEGER,"
     " right_answers INTEGER)"},
    // Every question's own history over page tests and handed-in exams: the times it was
    // answered and answered right, when it was last answered and whether right (1 or 0), and
    // the times it was left unanswered. Version 1 could not tell an unanswered question from
    // a wrong one: its counts are kept as they were graded then, all of them answered.
    {"study_question",
     "create table study_question (question_id INTEGER PRIMARY KEY, times_answered INTEGER,"
     " times_right INTEGER, last_answered_at TEXT, last_right INTEGER,"
     " times_unanswered INTEGER DEFAULT 0)"},
    // Every handed-in exam: the section counts it was drawn with, the minutes it took and how
    // many of its questions were answered (NULL from version 1, which did not count them).
    {"study_exam",
     "create table study_exam (id INTEGER PRIMARY KEY, handed_in_at TEXT, drawn_single INTEGER,"
     " drawn_multiple INTEGER, drawn_case INTEGER, drawn_matching INTEGER,"
     " minutes_used INTEGER, answered INTEGER)"},
    // Per section of an exam ("a1" single choice … "a4" matching): questions and right ones.
    {"study_exam_section",
     "create table study_exam_section (exam_id INTEGER, section TEXT, questions INTEGER,"
     " right_answers INTEGER)"},
    // The daily review (version 3). A question answered wrong enters it; each later answer
    // moves its next review (due, "yyyy-MM-dd") by the memory model's stability (days) and
    // difficulty (1-10). left_schedule 1: the next review would fall after the exam date, so
    // the question waits at that date and is no longer due.
    {"study_review",
     "create table study_review (question_id INTEGER PRIMARY KEY, due TEXT, stability REAL,"
     " difficulty REAL, repetitions INTEGER, lapses INTEGER, last_review TEXT,"
     " left_schedule INTEGER DEFAULT 0)"},
    // Every answer to a question already in the review, correct (1) or not (0): the retention
    // the candidate actually reached.
    {"study_review_log",
     "create table study_review_log (question_id INTEGER, reviewed_at TEXT, correct INTEGER)"},
    // The candidate's own settings kept with the record, such as exam_date ("yyyy-MM-dd").
    {"study_setting", "create table study_setting (name TEXT PRIMARY KEY, value TEXT)"},
};
// The pages look groups up by chapter, questions by group and options by question.
const Statement kIndexes[] = {
    {"tree_parent", "create index tree_parent on tree (parentid)"},
    {"readtext_tree", "create index readtext_tree on readtext (treeid)"},
    {"question_group", "create index question_group on question (readtextid)"},
    {"opinion_question", "create index opinion_question on opinion (questionid)"},
    {"study_page_test_type_test",
     "create index study_page_test_type_test on study_page_test_type (test_id)"},
    {"study_exam_section_exam",
     "create index study_exam_section_exam on study_exam_section (exam_id)"},
    {"study_review_due", "create index study_review_due on study_review (left_schedule, due)"},
};
constexpr int kDesignedIndexes = 4;

// Columns the record gained after its first version: the version that brought each, and the
// definition that adds it to a table of an older bank. Their values on older rows (NULL or
// the default) read as what that version recorded.
struct Addition {
    const char* table;
    const char* column;
    int version;
    const char* definition;
};
const Addition kAdditions[] = {
    {"study_page_test", "answered", 2, "answered INTEGER"},
    {"study_question", "times_unanswered", 2, "times_unanswered INTEGER DEFAULT 0"},
    {"study_exam", "answered", 2, "answered INTEGER"},
};

// Whether a record bank of `version` must have `table`'s `column`.
bool requiredAt(const QString& table, const QString& column, int version) {
    for (const Addition& addition : kAdditions)
        if (table == QLatin1String(addition.table) && column == QLatin1String(addition.column))
            return version >= addition.version;
    return true;
}

QSet<QString> columnsOf(const Bank& bank, const QString& table) {
    QSet<QString> present;
    QSqlQuery info = bank.exec(QStringLiteral("pragma table_info(%1)").arg(table));
    while (info.next())
        present.insert(info.value(1).toString().toLower());
    return present;
}

bool isRecordTable(const QString& name) {
    for (const BankSchema::Table& table : BankSchema::recordTables())
        if (table.name == name)
            return true;
    return false;
}

QSet<QString> tablesIn(const Bank& bank) {
    QSet<QString> present;
    QSqlQuery master =
        bank.exec(QStringLiteral("select name from sqlite_master where type='table'"));
    while (master.next())
        present.insert(master.value(0).toString().toLower());
    return present;
}

QString normalised(const QString& sql) {
    return sql.simplified().toLower();
}
}  // namespace

QString BankSchema::tableStatement(const QString& table, bool idIsRowid) {
    for (const Statement& statement : kTables) {
        if (table == QLatin1String(statement.name)) {
            QString sql = QString::fromLatin1(statement.sql);
            if (!idIsRowid)
                sql.replace(QLatin1String(" PRIMARY KEY"), QString());
            return sql;
        }
    }
    return {};
}

QStringList BankSchema::indexStatements() {
    QStringList all;
    for (const Statement& statement : kIndexes)
        all << QString::fromLatin1(statement.sql);
    return all;
}

void BankSchema::create(Bank& bank) {
    for (const Table& table : tables())
        bank.exec(tableStatement(table.name, true));
    for (int i = 0; i < kDesignedIndexes; ++i)
        bank.exec(QString::fromLatin1(kIndexes[i].sql));
}

void BankSchema::openQuestionBank(Bank& bank, const QString& filePath) {
    bank.open(filePath);
    QStringList absent;
    try {
        absent = missing(bank);
    } catch (const BankError& e) {
        absent << e.message();
    }
    if (absent.isEmpty()) {
        // A bank from before the study record gets its (empty) record tables now.
        try {
            addRecord(bank);
        } catch (const BankError& e) {
            bank.refuseOpen(
                QStringLiteral("无法在题库文件 %1 中建立学习记录：%2").arg(filePath, e.message()));
        }
        return;
    }
    // A bank without its tables would show an empty tree and blank pages: refuse it whole.
    const bool foreign = absent.size() >= tables().size();
    bank.refuseOpen(foreign ? QStringLiteral("%1 不是题库文件：其中没有题库的表。").arg(filePath)
                            : QStringLiteral("题库文件 %1 不完整：%2。")
                                  .arg(filePath, absent.join(QStringLiteral("，"))));
}

void BankSchema::addRecord(Bank& bank) {
    const QSet<QString> present = tablesIn(bank);
    const int version = bank.integer(QStringLiteral("pragma user_version"));
    bool complete = version >= kRecordVersion;
    for (const Table& table : recordTables())
        complete = complete && present.contains(table.name);
    if (complete)
        return;
    std::optional<BankTransaction> transaction;
    if (!bank.inTransaction())
        transaction.emplace(bank);
    for (const Table& table : recordTables())
        if (!present.contains(table.name))
            bank.exec(tableStatement(table.name, true));
    // An older record keeps its rows; its tables gain the later columns.
    for (const Addition& addition : kAdditions) {
        const QString table = QLatin1String(addition.table);
        if (present.contains(table) &&
            !columnsOf(bank, table).contains(QLatin1String(addition.column)))
            bank.exec(QStringLiteral("alter table %1 add column %2")
                          .arg(table, QLatin1String(addition.definition)));
    }
    for (int i = kDesignedIndexes; i < int(std::size(kIndexes)); ++i)
        bank.exec(QString::fromLatin1(kIndexes[i].sql)
                      .replace(QLatin1String("create index"),
                               QLatin1String("create index if not exists")));
    bank.exec(QStringLiteral("pragma user_version=%1").arg(std::max(version, kRecordVersion)));
    if (transaction)
        transaction->commit();
}

QStringList BankSchema::missing(const Bank& bank) {
    const QSet<QString> tablesPresent = tablesIn(bank);
    // A record of an older version lacks the later columns until the program opens it.
    const int version = bank.integer(QStringLiteral("pragma user_version"));
    QStringList problems;
    for (const Table& table : tables() + recordTables()) {
        if (!tablesPresent.contains(table.name)) {
            if (!isRecordTable(table.name))
                problems << QStringLiteral("缺少表 %1").arg(table.name);
            continue;
        }
        const QSet<QString> present = columnsOf(bank, table.name);
        for (const QString& column : table.columns) {
            if (!present.contains(column.toLower()) && requiredAt(table.name, column, version))
                problems << QStringLiteral("表 %1 缺少字段 %2").arg(table.name, column);
        }
    }
    return problems;
}

QStringList BankSchema::columnsIn(const Bank& bank, const Table& table) {
    const QSet<QString> present = columnsOf(bank, table.name);
    QStringList columns;
    for (const QString& column : table.columns)
        if (present.contains(column.toLower()))
            columns << column;
    return columns;
}

QStringList BankSchema::strangers(const Bank& bank) {
    QSet<QString> designed;
    for (const Table& table : tables() + recordTables())
        designed.insert(table.name);
    QHash<QString, QString> indexes;
    for (const Statement& statement : kIndexes)
        indexes.insert(QString::fromLatin1(statement.name),
                       normalised(QString::fromLatin1(statement.sql)));

    QStringList problems;
    QSqlQuery master =
        bank.exec(QStringLiteral("select type, name, tbl_name, sql from sqlite_master"));
    while (master.next()) {
        const QString type = master.value(0).toString();
        const QString name = master.value(1).toString();
        const QString sql = Bank::text(master, 3);
        bool allowed = false;
        if (type == QLatin1String("table")) {
            // SQLite's own bookkeeping (sqlite_sequence, sqlite_stat1) holds no bank data.
            allowed = name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) ||
                      (designed.contains(name.toLower()) &&
                       !normalised(sql).startsWith(QLatin1String("create virtual")));
        } else if (type == QLatin1String("index")) {
            // A key or unique column gets an index of SQLite's own, without a statement.
            allowed = (sql.isEmpty() && name.startsWith(QLatin1String("sqlite_autoindex_"))) ||
                      indexes.value(name) == normalised(sql);
        }
        if (!allowed)
            problems << QStringLiteral("%1 %2").arg(type, name);
    }
    return problems;
}
