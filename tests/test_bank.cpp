/*
 * Tests of bank files. Opening must refuse missing and non-database files, and SQL failures must
 * become Chinese messages that name the file. A small source must land in the designed tables as
 * expected, and source parsing must report problems by line. BankChecker must find each kind of
 * deliberate breakage. Each test writes the bank it reads into one temporary folder that the whole
 * test object shares.
 */
#include "TestSupport.h"
#include "bank/Bank.h"
#include "bank/BankChecker.h"
#include "bank/BankError.h"
#include "bank/BankSchema.h"
#include "bank/BankSource.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Three questions in two groups under one part, section and chapter. The second group's two text
// lines are joined into one content with <br>, and opnum=3 gives its question the options A to C
// with no option rows of its own.
const char* const kSmallBank = R"(
subject: 测试科目 | ceshi
counts: 3 2 1 1
[part] 第一篇
[section] 第一单元
[chapter] 第一章
[group 3]
q: 单选题一
A: 甲
B: 乙
answer: B
explain: 因为乙。
q: 单选题二
pic: pic/x.png
A: 甲
B: 乙
C: 丙
answer: A
explain: 因为甲。
[group 11 opnum=3]
text: A．一<br>B．二
text: C．三
q: 配伍题
answer: C
explain: 选三。
)";
}  // namespace

class TestBank : public QObject {
    Q_OBJECT
private slots:
    // Stops every test at its start when the temporary folder could not be made.
    void init() { QVERIFY(m_dir.isValid()); }

    void refusesMissingAndForeignFiles() {
        Bank bank;
        const QString missing = m_dir.filePath(QStringLiteral("none.mdb"));
        QVERIFY_THROWS_EXCEPTION(BankError, bank.open(missing));
        QVERIFY(!QFile::exists(missing));  // SQLite must not have created it
        QVERIFY(!bank.isOpen());
        // Whoever needs the bank afterwards hears why it is not there.
        try {
            bank.exec(QStringLiteral("select 1"));
            QFAIL("no error");
        } catch (const BankError& e) {
            QVERIFY2(e.message().contains(missing), qPrintable(e.message()));
        }

        const QString text = m_dir.filePath(QStringLiteral("text.mdb"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The text opens with the words of a Jet database header yet is no database; open must
        // still throw and leave the bank closed.
        file.write("Standard Jet DB, but not really: this is plain text and no database at all.");
        file.close();
        QVERIFY_THROWS_EXCEPTION(BankError, bank.open(text));
        QVERIFY(!bank.isOpen());
    }

    // A failed statement is told in Chinese, naming the bank file; SQLite's own words stay in
    // the detail, for the log.
    void failuresAreToldInChinese_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("sqlite");
        // The template keeps %1 for the path and %2 for what is missing. what.arg("%1", "字段
        // nothere") puts %1 back, so the real path can be filled in later by message.arg(path).
        const QString what = QStringLiteral(
            "题库文件 %1 "
            "缺少%2，操作没有完成。\n请用“数据还原”恢复您备份的题库，或重新安装本软件。");
        QTest::newRow("missing column")
            << "select nothere from question" << what.arg(QStringLiteral("%1"), "字段 nothere")
            << "no such column: nothere";
        QTest::newRow("missing table")
            << "select * from nothere" << what.arg(QStringLiteral("%1"), "表 nothere")
            << "no such table: nothere";
        // The small bank's tree already holds id 1, so this insert breaks a uniqueness rule, and
        // any such error gets the general message rather than the missing-object one.
        QTest::newRow("any other fault")
            << "insert into tree (id) values (1)"
            << "读写 %1 时出错，操作没有完成。\n请重试；如果仍然出错，请重新启动本软件。"
            << "UNIQUE constraint failed: tree.id";
    }
    void failuresAreToldInChinese() {
        QFETCH(QString, sql);
        QFETCH(QString, message);
        QFETCH(QString, sqlite);
        const QString path = m_dir.filePath(QStringLiteral("small.mdb"));
        TestSupport::writeBank(path, QString::fromUtf8(kSmallBank));
        Bank bank;
        bank.open(path);
        try {
            bank.exec(sql);
            QFAIL("no error");
        } catch (const BankError& e) {
            QCOMPARE(e.message(), message.arg(path));
            // The message is compared exactly, while SQLite's wording only has to appear somewhere
            // in the detail.
            QVERIFY2(e.detail().contains(sqlite), qPrintable(e.detail()));
        }
    }

    void writesWhatTheSourcesSay() {
        const QString path = m_dir.filePath(QStringLiteral("small.mdb"));
        TestSupport::writeBank(path, QString::fromUtf8(kSmallBank));
        Bank bank;
        bank.open(path);
        // A freshly written bank passes the checker with no problems at all.
        QCOMPARE(BankChecker::check(bank), QStringList());

        QSqlQuery tree =
            bank.exec(QStringLiteral("select id, parentid, code, nodename from tree order by id"));
        QStringList nodes;
        while (tree.next())
            nodes << QStringLiteral("%1/%2/%3/%4")
                         .arg(Bank::text(tree, 0), Bank::text(tree, 1), Bank::text(tree, 2),
                              Bank::text(tree, 3));
        // Ids count 1, 2, 3 in source order, each parentid is the node above it (0 for the part),
        // and code runs 1, 2, 3 down the levels.
        QCOMPARE(nodes, (QStringList{"1/0/1/第一篇", "2/1/2/第一单元", "3/2/3/第一章"}));

        QSqlQuery group =
            bank.exec(QStringLiteral("select content, opnum from readtext where id=2"));
        QVERIFY(group.next());
        QCOMPARE(Bank::text(group, 0), QStringLiteral("A．一<br>B．二<br>C．三"));
        // Both text lines of the group are joined with <br> into one content, and opnum is stored
        // as written.
        QCOMPARE(Bank::text(group, 1), QStringLiteral("3"));

        QSqlQuery q =
            bank.exec(QStringLiteral("select id, readtextid, picurl, answer, itemnum, scbt, ct, "
                                     "ct1 from question order by id"));
        QStringList questions;
        while (q.next())
            questions << QStringLiteral("%1 %2 [%3] %4 %5 [%6%7%8]")
                             .arg(Bank::text(q, 0), Bank::text(q, 1), Bank::text(q, 2),
                                  Bank::text(q, 3), Bank::text(q, 4), Bank::text(q, 5),
                                  Bank::text(q, 6), Bank::text(q, 7));
        // Each entry reads: id, group, [picture], answer, number within its group, then the empty
        // scbt, ct and ct1. The third question starts again at 1 because it opens group 2.
        QCOMPARE(questions,
                 (QStringList{"1 1 [] B 1 []", "2 1 [pic/x.png] A 2 []", "3 2 [] C 1 []"}));
        // Five option rows: two for the first question and three for the second; the question in
        // the opnum group has none.
        QCOMPARE(bank.integer(QStringLiteral("select count(*) from opinion")), 5);

        QSqlQuery meta = bank.exec(QStringLiteral(
            "select (select ID from kemu), (select mz from kemu), (select kemugeshu from geshu)"));
        QVERIFY(meta.next());
        QCOMPARE(Bank::text(meta, 0), QStringLiteral("测试科目"));
        QCOMPARE(Bank::text(meta, 1), QStringLiteral("ceshi"));
        QCOMPARE(Bank::text(meta, 2), QStringLiteral("3"));

        QSqlQuery ts = bank.exec(QStringLiteral("select fg, txs from ts order by rowid"));
        QStringList counts;
        while (ts.next())
            counts << Bank::text(ts, 0) + "/" + Bank::text(ts, 1);
        QCOMPARE(counts, (QStringList{"3/3", "/2", "/1", "/1"}));
        // A new bank has no rows in sj or fenshu.
        QCOMPARE(bank.integer(QStringLiteral("select count(*) from sj")), 0);
        QCOMPARE(bank.integer(QStringLiteral("select count(*) from fenshu")), 0);
    }

    void reportsSourceProblemsWithTheirLines() {
        BankSource source;
        source.parse(QStringLiteral("[chapter] 无处安放\n"
                                    "q: 没有分组\n"
                                    "[part] 篇\n"
                                    "[section] 单元\n"
                                    "[chapter] 章\n"
                                    "[group x]\n"
                                    "[group 3]\n"
                                    "q: 题\n"
                                    "Z: 不是选项\n"
                                    "这一行不是指令\n"),
                     QStringLiteral("bad.txt"));
        const QStringList problems = source.problems();
        QCOMPARE(problems.size(), 5);
        QVERIFY(problems.at(0).startsWith(QStringLiteral("bad.txt:1: [chapter] before")));
        QVERIFY(problems.at(1).startsWith(QStringLiteral("bad.txt:2: q: outside")));
        QVERIFY(problems.at(2).startsWith(QStringLiteral("bad.txt:6: expected [group")));
        QVERIFY(problems.at(3).startsWith(QStringLiteral("bad.txt:9: unknown key Z")));
        QVERIFY(problems.at(4).startsWith(QStringLiteral("bad.txt:10: not a directive")));
    }

    void checkFindsBrokenRows_data() {
        QTest::addColumn<QString>("breakage");
        QTest::addColumn<QString>("expected");
        QTest::newRow("answer letter without option")
            << "update question set answer='AD' where id=1"
            << "question id=1: answer \"AD\" names D, which is not an option (options: AB)";
        // Question 3 sits in the opnum=3 group, so its options are A to C even though it has no
        // option rows.
        QTest::newRow("shared answer beyond opnum")
            << "update question set answer='D' where id=3"
            << "question id=3: answer \"D\" names D, which is not an option (options: ABC)";
        QTest::newRow("type code outside 1-9") << "update qtype set code=12 where id=4"
                                               << "qtype id=4: type code \"12\" is not 1-9";
        QTest::newRow("type code not a number") << "update qtype set code='x' where id=4"
                                                << "qtype id=4: type code \"x\" is not 1-9";
        QTest::newRow("group without chapter") << "update readtext set treeid=99 where id=1"
                                               << "readtext id=1: chapter treeid=99 does not exist";
        // Tree id 2 exists but is the section, so a group pointing at it counts as having no
        // chapter.
        QTest::newRow("group of a section is no chapter")
            << "update readtext set treeid=2 where id=1"
            << "readtext id=1: chapter treeid=2 does not exist";
        QTest::newRow("group without type") << "update readtext set qtypeid=42 where id=1"
                                            << "readtext id=1: type qtypeid=42 does not exist";
        QTest::newRow("question without group")
            << "update question set readtextid=7 where id=2"
            << "question id=2: group readtextid=7 does not exist";
        QTest::newRow("duplicate question id")
            << "insert into question (id, readtextid, answer) values (1, 1, 'A')"
            << "question id=1: id used 2 times";
        QTest::newRow("missing column") << "alter table question drop column ct1"
                                        << "表 question 缺少字段 ct1";
        QTest::newRow("missing table") << "drop table fenshu"
                                       << "缺少表 fenshu";
        // The table is rebuilt with columns of no declared type, so questionid has an empty
        // declared type where the checker wants INTEGER.
        QTest::newRow("key column that compares as text")
            << "create table o2 (id, questionid, code, content); insert into o2 select * from "
               "opinion;"
               " drop table opinion; alter table o2 rename to opinion"
            << "opinion.questionid: declared \"\", needs INTEGER";
        QTest::newRow("text in an integer key column")
            << "update question set readtextid='eins' where id=2"
            << "question.readtextid: 1 row(s) hold a value that is no whole number, such as "
               "\"eins\"";
        // The largest 32-bit user_version is outside the accepted range of 0 to kRecordVersion.
        QTest::newRow("record version of a later program")
            << "pragma user_version=2147483647"
            << QStringLiteral("user_version 2147483647 is outside 0-%1")
                   .arg(BankSchema::kRecordVersion);
        // A schema object beyond the designed ones is reported by its kind and name.
        QTest::newRow("object of another program") << "create view extra as select 1"
                                                   << "view extra";
    }
    void checkFindsBrokenRows() {
        QFETCH(QString, breakage);
        QFETCH(QString, expected);
        const QString path = m_dir.filePath(QStringLiteral("broken.mdb"));
        TestSupport::writeBank(path, QString::fromUtf8(kSmallBank));
        Bank bank;
        bank.open(path);
        // CREATE TABLE AS SELECT copies rows but no keys or constraints, so after this rebuild the
        // duplicate insert goes through.
        if (breakage.startsWith(QLatin1String("insert into question"))) {
            // Another tool's bank may have no key to stop a duplicate.
            bank.exec(QStringLiteral("create table q2 as select * from question"));
            bank.exec(QStringLiteral("drop table question"));
            bank.exec(QStringLiteral("alter table q2 rename to question"));
        }
        // A breakage of several statements is split on ';', and each part runs through its own
        // exec call.
        for (const QString& statement : breakage.split(QLatin1Char(';')))
            bank.exec(statement);
        const QStringList problems = BankChecker::check(bank);
        // Only the expected line has to be among the problems; any further problems the breakage
        // causes are allowed.
        QVERIFY2(problems.contains(expected), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // A bank made by another SQLite tool, with untyped columns and text where numbers would
    // be, reads the same.
    void acceptsABankFromTheSqliteShell() {
        const QString path = m_dir.filePath(QStringLiteral("shell.mdb"));
        // The test is skipped, not failed, when no sqlite3 shell is on the PATH.
        if (!TestSupport::makeShellBank(path))
            QSKIP("sqlite3 shell not installed");
        Bank bank;
        bank.open(path);
        // Text values and missing keys in the shell-made bank raise no problem.
        QCOMPARE(BankChecker::check(bank), QStringList());
    }

private:
    QTemporaryDir m_dir;
};

// QTEST_GUILESS_MAIN runs the class under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestBank)
#include "test_bank.moc"
