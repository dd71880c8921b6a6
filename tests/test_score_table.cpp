/*
 * Checks the page-test score table against a temporary bank. The tables test writes rows into the
 * fenshu table, merges them with ScoreTable::combine inside a transaction, and compares the second
 * HTML fragment character for character with rows built by line and total. The rate cases pin how
 * ScoreTable::rate rounds. The last test drives PageGrader::grade with a plan and page inputs to
 * check which questions count as right and when missing input throws BankError. initTestCase must
 * run first, since every other test uses the bank it opens.
 */
#include "TestSupport.h"
#include "bank/Bank.h"
#include "bank/BankError.h"
#include "pagetest/PageGrader.h"
#include "pagetest/ScoreTable.h"

#include <QTemporaryDir>
#include <QTest>

// The score table of a page test: combining, rates, and the table exactly as shown.
class TestScoreTable : public QObject {
    Q_OBJECT
private:
    // Empties fenshu first, so each data row starts from only its own rows. Each list gives the
    // tx, sts and dd columns in that order, which the tables cases use as title, question count
    // and right count.
    void rows(const QList<QStringList>& rows) {
        m_bank.exec(QStringLiteral("delete from fenshu"));
        for (const QStringList& r : rows)
            m_bank.exec(QStringLiteral("insert into fenshu (tx, sts, dd) values (?, ?, ?)"),
                        {r[0], r[1], r[2]});
    }
    QString table() {
        // combine writes to the bank, so it runs inside a transaction that is committed before the
        // rows are read back. fragments gives the title at index 0 and the table at index 1.
        BankTransaction t(m_bank);
        ScoreTable::combine(m_bank);
        t.commit();
        return ScoreTable::fragments(ScoreTable::shownRows(m_bank)).at(1);
    }
    // Builds one table row as ScoreTable renders it: count and right each appear twice, under the
    // question-count and right headings and again under the total-score and earned-score headings
    // of kHead. The rate gets a percent sign. The blanks between cells must match exactly, since
    // tables compares whole strings.
    static QString line(const QString& title, int count, int right, int rate) {
        return QStringLiteral(
                   "<tr align=\"center\"><td>%1</td> <td>%2</td> <td>%3</td><td>%2</td><td>%3</td>"
                   "<td>%4%</td> </tr> ")
            .arg(title)
            .arg(count)
            .arg(right)
            .arg(rate);
    }
    // Builds the closing sum row, which is a normal line with the table's own total title.
    static QString total(int count, int right, int rate) {
        return line(QStringLiteral("合  计"), count, right, rate);
    }
    static const QString kHead;

private slots:
    // A bank holding a single part line is enough for the score table. It stays open for every
    // test that follows.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        const QString path = m_dir.filePath(QStringLiteral("score.mdb"));
        TestSupport::writeBank(path, QStringLiteral("[part] P\n"));
        m_bank.open(path);
    }

    void rates_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("rate");
        // Rates are whole percentages rounded half up: 1 of 8 is 12.5, shown as 13, and 1 of 200
        // is 0.5, shown as 1. A count of zero gives 0 instead of a division.
        QTest::newRow("1 of 8 rounds half up") << 8 << 1 << 13;
        QTest::newRow("2 of 3") << 3 << 2 << 67;
        QTest::newRow("1 of 3") << 3 << 1 << 33;
        QTest::newRow("none right") << 5 << 0 << 0;
        QTest::newRow("all right") << 7 << 7 << 100;
        QTest::newRow("no question") << 0 << 0 << 0;
        QTest::newRow("1 of 200 is a half") << 200 << 1 << 1;
    }
    void rates() {
        QFETCH(int, count);
        QFETCH(int, right);
        QFETCH(int, rate);
        QCOMPARE(ScoreTable::rate(count, right), rate);
    }

    void tables_data() {
        QTest::addColumn<QList<QStringList>>("stored");
        QTest::addColumn<QString>("expected");
        // Rows with the same title are summed into one line: 3+2 questions and 3+2 right give 5, 5
        // and 100%.
        QTest::newRow("two shared-option groups become one line")
            << QList<QStringList>{{"B型题配伍选择题", "3", "3"}, {"B型题配伍选择题", "2", "2"}}
            << kHead + line("B型题配伍选择题", 5, 5, 100) + total(5, 5, 100) + "</table>";
        // The total sums counts and rights and then takes its own rate: 6 of 8 is 75, not the mean
        // of 33 and 100.
        QTest::newRow("totals add the lines")
            << QList<QStringList>{{"A1型题", "3", "1"}, {"X型题", "5", "5"}}
            << kHead + line("A1型题", 3, 1, 33) + line("X型题", 5, 5, 100) + total(8, 6, 75) +
                   "</table>";
        // A type with zero questions leaves no line and adds nothing to the total.
        QTest::newRow("types without graded questions disappear")
            << QList<QStringList>{{"A1型题", "8", "1"}, {"X型题", "0", "0"}}
            << kHead + line("A1型题", 8, 1, 13) + total(8, 1, 13) + "</table>";
        // The two stored rows for the same reading-case title merge into 3 questions with 2 right,
        // 67%. The expected lines follow the order written here rather than the storage order, and
        // the total is 10 questions, 8 right, 80%.
        QTest::newRow("combined rows come last, in their order")
            << QList<QStringList>{{"阅读案例多个问题8", "2", "1"},
                                  {"A1型题", "3", "2"},
                                  {"五个公用备选多个题每题一个选项9", "4", "4"},
                                  {"阅读案例多个问题8", "1", "1"}}
            << kHead + line("A1型题", 3, 2, 67) +
                   line("五个公用备选多个题每题一个选项9", 4, 4, 100) +
                   line("阅读案例多个问题8", 3, 2, 67) + total(10, 8, 80) + "</table>";
        // With no rows the table still has its header and a zero total, and 0 of 0 gives a rate of
        // 0.
        QTest::newRow("nothing graded")
            << QList<QStringList>{} << kHead + total(0, 0, 0) + "</table>";
    }
    void tables() {
        QFETCH(QList<QStringList>, stored);
        QFETCH(QString, expected);
        // SQLite then returns unordered selects in reverse, so a table whose line order depends on
        // insertion order instead of an explicit ordering fails here.
        m_bank.exec(QStringLiteral("pragma reverse_unordered_selects=ON"));
        rows(stored);
        QCOMPARE(table(), expected);
        // The title fragment does not depend on the rows: an empty list gives the same title.
        QCOMPARE(
            ScoreTable::fragments({}).at(0),
            QStringLiteral("<p align=\"center\" class=\"TestResultTitle\" >本 次 测 试 结 果</p>"));
    }

    void gradingComparesTrimmedExactText() {
        // Five X-type questions: the first three name the element ids of their options, and the
        // last two have no ids and a true flag. The inputs for those last two are looked up under
        // a-prefixed ids, as the elementIds comparison shows.
        PageGrader::Plan plan;
        plan.groups.append({QStringLiteral("X型题"),
                            {{1, QStringLiteral("ACD"), {"11", "12", "13", "14"}, false},
                             {2, QStringLiteral(" B\t"), {"21", "22"}, false},
                             {3, QStringLiteral("c"), {"31", "32", "33"}, false},
                             {4, QStringLiteral("D"), {}, true},
                             {5, QStringLiteral("A"), {}, true}}});
        PageInputs inputs;
        // Ticks in any click order give the letters in option order.
        inputs.insert("11", {true, "A"});
        inputs.insert("12", {false, "B"});
        inputs.insert("13", {true, "C"});
        inputs.insert("14", {true, "D"});
        inputs.insert("21", {false, "A"});
        inputs.insert("22", {true, "B"});
        inputs.insert("31", {false, "A"});
        inputs.insert("32", {false, "B"});
        inputs.insert("33", {true, "C"});  // capital C is not c
        inputs.insert("a4", {false, "D"});
        inputs.insert("a5", {false, "daan"});  // left on 答案
        // Worked through: ticks on A, C and D give ACD, which is right. The padded answer " B\t"
        // trims to B, which is right. C is not c, so that is wrong. The chosen D equals D, which
        // is right. daan is not A, so that is wrong. The result is 3 of 5 right, with wrong list 3
        // and 5.
        const PageGrader::Result result = PageGrader::grade(plan, inputs);
        QCOMPARE(result.scores.size(), 1);
        QCOMPARE(result.scores.first().count, 5);
        QCOMPARE(result.scores.first().right, 3);
        QCOMPARE(result.wrong, (QList<int>{3, 5}));
        QCOMPARE(plan.elementIds(),
                 (QStringList{"11", "12", "13", "14", "21", "22", "31", "32", "33", "a4", "a5"}));

        // Without the input for one listed element the grader throws BankError instead of grading.
        inputs.remove("a5");
        QVERIFY_THROWS_EXCEPTION(BankError, PageGrader::grade(plan, inputs));
    }

private:
    QTemporaryDir m_dir;
    Bank m_bank;
};

// The header row must match ScoreTable's output byte for byte, blanks and attribute spacing
// included.
const QString TestScoreTable::kHead = QStringLiteral(
    "<br><br>  <table align=\"center\"  border=1 bordercolor=skyblue cellpadding=\"0\" "
    "cellspacing=\"0\" "
    "class=\"table1\"  ><tr> <th class=\"table3\"  >题  型</th> <th class=\"table4\"  >试 题 "
    "数</th>  <th "
    "class=\"table3\"   > 答  对 </th>  <th class=\"table3\"  > 总  分 </th>  <th class=\"table3\" "
    " > 得  分 "
    "</th>  <th class=\"table3\"  >正 确 率</th> </tr> ");

QTEST_GUILESS_MAIN(TestScoreTable)
#include "test_score_table.moc"
