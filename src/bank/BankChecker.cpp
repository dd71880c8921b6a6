/*
 * Looks over an open bank and lists what makes it unfit, each finding tagged with a Fault kind.
 * problems() works in stages. SQLite's integrity check runs first, then the tables BankSchema
 * reports missing, and either one returns early because the later checks rely on it. After that
 * come foreign tables, the record version, key column types, repeated ids, and the links between
 * type codes, chapters, groups, questions and answers. The helpers append readable lines to a
 * QStringList, add() tags a list with one fault, and check() keeps only the texts.
 */
#include "bank/BankChecker.h"
#include "bank/TypeCode.h"

#include "bank/Bank.h"
#include "bank/BankSchema.h"

#include <QHash>
#include <QSet>

namespace {
// Gives one line per repeated id, such as "question id=7: id used 2 times"; the table name goes
// into the SQL text, so only the fixed names below reach it.
void duplicateIds(const Bank& bank, const QString& table, QStringList& problems) {
    QSqlQuery q =
        bank.exec(QStringLiteral("select id, count(*) from %1 group by id having count(*) > 1"
                                 " order by id")
                      .arg(table));
    while (q.next())
        problems << QStringLiteral("%1 id=%2: id used %3 times")
                        .arg(table, Bank::text(q, 0), Bank::text(q, 1));
}

// Keys are looked up by number ("parentid=12"); a key column without integer affinity holds
// "12" as text, which never equals 12, and its rows silently vanish from the pages. An integer
// column keeps what it cannot turn into a number ("abc", "1.5") as it is, with the same effect.
void keyTypes(const Bank& bank, QStringList& problems) {
    // Each table with the columns that serve as keys; column names match case-insensitively.
    static const QList<std::pair<const char*, QStringList>> keys = {
        {"tree", {"id", "parentid", "code"}},      {"qtype", {"id"}},
        {"readtext", {"id", "treeid", "qtypeid"}}, {"question", {"id", "readtextid"}},
        {"opinion", {"id", "questionid"}},
    };
    for (const auto& [table, columns] : keys) {
        const QString name = QLatin1String(table);
        QSqlQuery info = bank.exec(QStringLiteral("pragma table_info(%1)").arg(name));
        while (info.next()) {
            const QString column = info.value(1).toString();
            if (!columns.contains(column, Qt::CaseInsensitive))
                continue;
            // Column 2 of table_info is the declared type. SQLite gives integer affinity only to a
            // type containing "INT", so a column declared "TEXT" or with no type is reported and
            // its rows are not looked at.
            if (!info.value(2).toString().contains(QLatin1String("INT"), Qt::CaseInsensitive)) {
                problems << QStringLiteral("%1.%2: declared \"%3\", needs INTEGER")
                                .arg(name, column, info.value(2).toString());
                continue;
            }
            // Counts the values stored as anything but integer or NULL; min() picks one of them as
            // the example in the message.
            QSqlQuery other =
                bank.exec(QStringLiteral("select count(*), min(\"%2\") from %1"
                                         " where typeof(\"%2\") not in ('integer', 'null')")
                              .arg(name, column));
            if (other.next() && other.value(0).toInt() > 0)
                problems << QStringLiteral(
                                "%1.%2: %3 row(s) hold a value that is no whole"
                                " number, such as \"%4\"")
                                .arg(name, column, Bank::text(other, 0), Bank::text(other, 1));
        }
    }
}

// The study record's version: a later change of the record runs on the banks below its own
// version, so a number beyond the program's would make it skip.
void recordVersion(const Bank& bank, QStringList& problems) {
    const int version = bank.integer(QStringLiteral("pragma user_version"));
    // 0 counts as valid, so a bank whose user_version was never set passes.
    if (version < 0 || version > BankSchema::kRecordVersion)
        problems << QStringLiteral("user_version %1 is outside 0-%2")
                        .arg(version)
                        .arg(BankSchema::kRecordVersion);
}

void add(QList<BankChecker::Problem>& problems, BankChecker::Fault fault,
         const QStringList& texts) {
    for (const QString& text : texts)
        problems.append({fault, text});
}

// The first count capital letters, capped at 15: 4 gives "ABCD", and 0 or less gives an empty
// string.
QString letters(int count) {
    QString result;
    for (int i = 0; i < count && i < 15; ++i)
        result += QChar(u'A' + i);
    return result;
}
}  // namespace

QStringList BankChecker::check(const Bank& bank) {
    QStringList texts;
    for (const Problem& problem : problems(bank))
        texts << problem.text;
    return texts;
}

QList<BankChecker::Problem> BankChecker::problems(const Bank& bank) {
    QList<Problem> found;
    QSqlQuery integrity = bank.exec(QStringLiteral("pragma integrity_check"));
    QStringList damage;
    while (integrity.next())
        damage << Bank::text(integrity, 0);
    // A sound file yields the single row "ok"; any other result, one line per finding, is the
    // whole report.
    if (damage != QStringList{QStringLiteral("ok")}) {
        add(found, Fault::Damaged, damage);
        return found;  // nothing else of a damaged file can be trusted
    }
    add(found, Fault::Missing, BankSchema::missing(bank));
    if (!found.isEmpty())
        return found;  // the row checks below need every table
    add(found, Fault::Foreign, BankSchema::strangers(bank));
    QStringList version;
    recordVersion(bank, version);
    add(found, Fault::Version, version);
    QStringList keys;
    keyTypes(bank, keys);
    add(found, Fault::KeyType, keys);
    // From here on every finding goes into this list and is tagged Content at the end.
    QStringList problems;
    for (const char* table : {"tree", "qtype", "readtext", "question", "opinion"})
        duplicateIds(bank, QString::fromLatin1(table), problems);

    // Type codes decide the page layout; anything outside 1-9 renders no stem.
    QHash<int, int> typeCodes;
    QSqlQuery types = bank.exec(QStringLiteral("select id, code from qtype order by rowid"));
    while (types.next()) {
        bool ok = false;
        // The code is stored as text: " 3 " is read as 3, while "3a" fails. A failed code is kept
        // as 0, so the type still exists for the groups that use it.
        const int code = Bank::text(types, 1).trimmed().toInt(&ok);
        if (!ok || code < 1 || code > 9)
            problems << QStringLiteral("qtype id=%1: type code \"%2\" is not 1-9")
                            .arg(Bank::text(types, 0), Bank::text(types, 1));
        typeCodes.insert(types.value(0).toInt(), ok ? code : 0);
    }

    // A group's chapter must be a node of the tree that has a parent which is itself a child
    // of a top-level node: only such nodes appear as chapters.
    QSet<int> chapters;
    // Chapter ids are the grandchildren of tree nodes whose code is 1.
    QSqlQuery tree = bank.exec(QStringLiteral(
        "select c.id from tree c join tree s on c.parentid = s.id join tree p on s.parentid = p.id"
        " where p.code = 1"));
    while (tree.next())
        chapters.insert(tree.value(0).toInt());

    QHash<int, int> groupCode;
    QHash<int, int> groupOpnum;
    QSqlQuery groups =
        bank.exec(QStringLiteral("select id, treeid, qtypeid, opnum from readtext order by rowid"));
    while (groups.next()) {
        const int id = groups.value(0).toInt();
        const int treeId = groups.value(1).toInt();
        const int typeId = groups.value(2).toInt();
        if (!chapters.contains(treeId))
            problems << QStringLiteral("readtext id=%1: chapter treeid=%2 does not exist")
                            .arg(id)
                            .arg(Bank::text(groups, 1));
        if (!typeCodes.contains(typeId))
            problems << QStringLiteral("readtext id=%1: type qtypeid=%2 does not exist")
                            .arg(id)
                            .arg(Bank::text(groups, 2));
        // A missing type yields 0 here, and the question checks then use that 0 as the group's
        // code.
        const int code = typeCodes.value(typeId);
        groupCode.insert(id, code);
        if (code == TypeCode::SharedOptions) {
            bool ok = false;
            const int opnum = Bank::text(groups, 3).trimmed().toInt(&ok);
            if (!ok || opnum < 1)
                problems << QStringLiteral(
                                "readtext id=%1: shared-option group needs opnum 1-15,"
                                " has \"%2\"")
                                .arg(id)
                                .arg(Bank::text(groups, 3));
            // A failed opnum is stored as 0, so letters() offers nothing and every answer in the
            // group is also reported as not an option. An opnum above 15 passes here, though
            // letters() offers no more than 15.
            groupOpnum.insert(id, ok ? opnum : 0);
        }
    }

    QHash<int, QString> optionLetters;
    QSqlQuery options =
        bank.exec(QStringLiteral("select questionid, code from opinion order by rowid"));
    while (options.next())
        optionLetters[options.value(0).toInt()] += Bank::text(options, 1);

    QSqlQuery questions =
        bank.exec(QStringLiteral("select id, readtextid, answer from question order by rowid"));
    while (questions.next()) {
        const int id = questions.value(0).toInt();
        const int groupId = questions.value(1).toInt();
        const QString answer = Bank::text(questions, 2);
        // A question without a known group, or without an answer, gets one line, and its remaining
        // checks are skipped.
        if (!groupCode.contains(groupId)) {
            problems << QStringLiteral("question id=%1: group readtextid=%2 does not exist")
                            .arg(id)
                            .arg(Bank::text(questions, 1));
            continue;
        }
        if (answer.isEmpty()) {
            problems << QStringLiteral("question id=%1: no answer").arg(id);
            continue;
        }
        const int code = groupCode.value(groupId);
        // Shared-option questions choose from the group's first opnum letters, so opnum 5 offers
        // "ABCDE"; other questions choose from their own option codes.
        const QString offered = code == TypeCode::SharedOptions ? letters(groupOpnum.value(groupId))
                                                                : optionLetters.value(id);
        if (code == TypeCode::SharedOptions && answer.size() != 1)
            problems << QStringLiteral(
                            "question id=%1: answer \"%2\" must be one letter of the"
                            " shared options")
                            .arg(id)
                            .arg(answer);
        // Stops at the first letter not offered, so each question reports at most one such letter:
        // answer "AD" with options "ABC" names D. The match is case-sensitive.
        for (const QChar letter : answer) {
            if (!offered.contains(letter)) {
                problems << QStringLiteral(
                                "question id=%1: answer \"%2\" names %3, which is not"
                                " an option (options: %4)")
                                .arg(id)
                                .arg(answer, QString(letter), offered.isEmpty() ? "none" : offered);
                break;
            }
        }
    }
    // An empty result means the bank passed every check.
    add(found, Fault::Content, problems);
    return found;
}
