/*
 * Tests the storing of exam count parameters and the drawing of exam papers against small
 * synthetic question banks. Each test builds a fresh bank file in a temporary directory through
 * pools() and makeBank(). It then either stores four count fields with ExamParameters and reads
 * them back from the ts table, or runs PaperDrawer with a seeded generator and reads the drawn sj
 * rows in insertion order. One Bank member serves every test, so makeBank() closes it before
 * writing and opening the next file.
 */
#include "TestSupport.h"
#include "bank/Bank.h"
#include "bank/BankError.h"
#include "bank/BankWriter.h"
#include "bank/SyntheticBank.h"
#include "examroom/ExamParameters.h"
#include "examroom/PaperDrawer.h"

#include <QTemporaryDir>
#include <QTest>

// Registers Outcome with Qt's meta-type system, so parameters_data can use it as a column type and
// parameters can QFETCH it.
Q_DECLARE_METATYPE(ExamParameters::Outcome)

namespace {
// A bank with the four pools: `singles` single-choice and `multiples` multiple-choice
// questions (one group each), case groups with the given numbers of questions, and
// `matching` shared-option groups of two questions. Question ids follow that order.
BankContent pools(int singles, int multiples, const QList<int>& cases, int matching) {
    BankContent content;
    content.types = SyntheticBank::standardTypes();
    content.counts = {0, 0, 0, 0};
    BankContent::Node chapter{QStringLiteral("章"), {}, {}};
    int number = 0;
    const auto question = [&](bool options) {
        BankContent::Question q;
        q.content = QStringLiteral("题%1").arg(++number);
        q.answer = QStringLiteral("A");
        if (options)
            q.options = {{"A", "甲"}, {"B", "乙"}};
        return q;
    };
    const auto group = [&](int type, int questions, bool options) {
        BankContent::Group g;
        g.typeId = type;
        // Group texts count groups in creation order, so in pools(1, 1, {2}, 2) the second
        // matching group carries "组文字5".
        g.content = QStringLiteral("组文字%1").arg(chapter.groups.size() + 1);
        // Only the matching type 11 gets an opnum, here 5, which entriesCarryTheirSection finds
        // again in the xx column of drawn rows.
        g.opnum = type == 11 ? 5 : 0;
        for (int i = 0; i < questions; ++i)
            g.questions.append(question(options));
        chapter.groups.append(g);
    };
    if (singles)
        group(3, singles, true);
    if (multiples)
        group(6, multiples, true);
    for (int size : cases)
        group(10, size, true);
    for (int i = 0; i < matching; ++i)
        group(11, 2, false);
    group(12, 1, true);  // a practice-only case type belongs to no pool
    content.parts.append({QStringLiteral("篇"), {{QStringLiteral("单元"), {chapter}, {}}}, {}});
    return content;
}
}  // namespace

class TestExamPaper : public QObject {
    Q_OBJECT
private:
    void makeBank(const BankContent& content) {
        // The same exam.mdb path is rewritten for every test, so the previous bank must be closed
        // first.
        m_bank.close();
        const QString path = m_dir.filePath(QStringLiteral("exam.mdb"));
        BankWriter::write(content, path);
        m_bank.open(path);
        m_bank.exec(QStringLiteral("pragma reverse_unordered_selects=ON"));
    }
    // The paper as "tid:tgid" in insertion order.
    QStringList paper() {
        QStringList rows;
        QSqlQuery q = m_bank.exec(QStringLiteral("select tid, tgid from sj order by rowid"));
        while (q.next())
            rows << Bank::text(q, 0) + ":" + Bank::text(q, 1);
        return rows;
    }
    QStringList draw(const std::array<int, 4>& counts, quint32 seed = 1) {
        // A fixed seed makes a paper repeatable: the same seed and counts draw the same rows.
        QRandomGenerator random(seed);
        PaperDrawer drawer(m_bank, random);
        drawer.tag();
        drawer.draw(counts);
        return paper();
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void parameters_data() {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<ExamParameters::Outcome>("outcome");
        using O = ExamParameters::Outcome;
        // The per-field limit is 50: "50" is stored and "51" is refused.
        QTest::newRow("50 is accepted") << QStringList{"50", "0", "0", "0"} << O::Stored;
        QTest::newRow("51 is refused") << QStringList{"51", "0", "0", "0"} << O::TooLarge;
        // Fields are checked in order, so the too-large second field is reported before the third
        // field's "x" is parsed, which would otherwise throw.
        QTest::newRow("too large before a bad later field")
            << QStringList{"1", "51", "x", "0"} << O::TooLarge;
        // Matching questions alone leave nothing to ask, while a case count alone is enough to
        // store.
        QTest::newRow("only matching") << QStringList{"0", "0", "0", "5"} << O::NothingToAsk;
        QTest::newRow("only cases") << QStringList{"0", "0", "1", "0"} << O::Stored;
        // "00" is stored, so the nothing-to-ask check goes by the text "0" rather than the numeric
        // value.
        QTest::newRow("00 is not 0") << QStringList{"00", "0", "0", "0"} << O::Stored;
        QTest::newRow("an empty field") << QStringList{"10", "", "1", "1"} << O::EmptyField;
    }
    void parameters() {
        QFETCH(QStringList, fields);
        QFETCH(ExamParameters::Outcome, outcome);
        makeBank(pools(1, 1, {}, 0));
        // Rows 2 to 4 get a marker fg of 7, so the checks below show that store changes fg only in
        // row 1.
        m_bank.exec(QStringLiteral("update ts set fg='7' where rowid between 2 and 4"));
        const ExamParameters::Fields before = ExamParameters::load(m_bank);
        QCOMPARE(ExamParameters::store(m_bank, {fields[0], fields[1], fields[2], fields[3]}),
                 outcome);
        const ExamParameters::Fields after = ExamParameters::load(m_bank);
        // A refused store must leave every loaded field exactly as it was.
        if (outcome != ExamParameters::Outcome::Stored) {
            QCOMPARE(after, before);
            return;
        }
        QCOMPARE(after, (ExamParameters::Fields{fields[0], fields[1], fields[2], fields[3]}));
        QSqlQuery rows = m_bank.exec(QStringLiteral("select fg, txs from ts order by rowid"));
        QVERIFY(rows.next());
        QCOMPARE(Bank::text(rows, 0), Bank::text(rows, 1));  // row 1: fg equals txs
        while (rows.next())
            QCOMPARE(Bank::text(rows, 0), QStringLiteral("7"));  // rows 2-4 keep fg
    }

    void pastedTextIsNoNumber() {
        makeBank(pools(1, 1, {}, 0));
        // Letters, a value beyond a 32-bit int and a negative number must each throw a BankError
        // rather than return an Outcome.
        for (const QString& bad :
             {QStringLiteral("abc"), QStringLiteral("99999999999"), QStringLiteral("-5")}) {
            try {
                ExamParameters::store(
                    m_bank, {QStringLiteral("1"), bad, QStringLiteral("1"), QStringLiteral("1")});
                QFAIL("no error");
            } catch (const BankError& e) {
                QCOMPARE(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(bad));
            }
        }
        // fg and txs differ (9 and 3), so a count of 9 shows that startExam carries fg into the
        // count read by counts().
        m_bank.exec(QStringLiteral("update ts set fg='9', txs='3' where rowid=1"));
        ExamParameters::startExam(m_bank);
        QCOMPARE(ExamParameters::counts(m_bank)[0], 9);
    }

    void draws_data() {
        QTest::addColumn<int>("singles");
        QTest::addColumn<int>("multiples");
        QTest::addColumn<QList<int>>("cases");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QStringList>("expected");
        // Question ids: singles first, then multiples, then case questions.
        QTest::newRow("pool of 7, count 5, first section")
            << 7 << 0 << QList<int>{} << QList<int>{5, 0, 0, 0}
            << QStringList{"1:1", "2:2", "3:3", "4:4", "5:5"};
        // One single (id 1) comes first, so the multiple pool holds ids 2 to 8; its five rows skip
        // id 2 and take ids 3 to 7.
        QTest::newRow("pool of 7, count 5, later section")
            << 1 << 7 << QList<int>{} << QList<int>{1, 5, 0, 0}
            << QStringList{"1:1", "2:3", "3:4", "4:5", "5:6", "6:7"};
        // The single pool of 3 under count 5 gives four rows: 1, 2, 3 and 3 again. The multiple
        // pool (ids 4 to 6) then skips 4 and gives 5, 6, 6, so the paper still has 5 + 2 = 7 rows.
        QTest::newRow("pool of 3, count 5, and the next section makes up for it")
            << 3 << 3 << QList<int>{} << QList<int>{5, 2, 0, 0}
            << QStringList{"1:1", "2:2", "3:3", "4:3", "5:5", "6:6", "7:6"};
        // Case entries are numbered "case.question", and tgid holds the question id.
        QTest::newRow("only cases") << 0 << 0 << QList<int>{2, 2} << QList<int>{0, 0, 2, 0}
                                    << QStringList{"1.1:1", "1.2:2", "2.1:3", "2.2:4"};
        // The empty second case draws nothing, but its number 2 is not reused, so the third case
        // becomes 3.1.
        QTest::newRow("a case without questions keeps its number")
            << 0 << 0 << QList<int>{2, 0, 1} << QList<int>{0, 0, 3, 0}
            << QStringList{"1.1:1", "1.2:2", "3.1:3"};
        QTest::newRow("count 0 draws nothing")
            << 4 << 4 << QList<int>{} << QList<int>{0, 0, 0, 0} << QStringList{};
    }
    void draws() {
        QFETCH(int, singles);
        QFETCH(int, multiples);
        QFETCH(QList<int>, cases);
        QFETCH(QList<int>, counts);
        QFETCH(QStringList, expected);
        makeBank(pools(singles, multiples, cases, 0));
        QCOMPARE(draw({counts[0], counts[1], counts[2], counts[3]}), expected);
    }

    void entriesCarryTheirSection() {
        makeBank(pools(1, 1, {2}, 2));
        // A matching sub-question's stored choice is replaced by its section again.
        m_bank.exec(QStringLiteral("update question set lx='C' where id=5"));
        // Counts 1, 1, 1, 2 give one single, one multiple, both questions of the one case, and two
        // matching entries.
        draw({1, 1, 1, 2});
        QSqlQuery q = m_bank.exec(QStringLiteral(
            "select tid, lx, alt, tg, tgid, da, tp, xx, tjda from sj order by rowid"));
        QStringList rows;
        while (q.next()) {
            QStringList cols;
            // Null values are written out as "NULL" so that a null tjda differs from an empty one.
            for (int c = 0; c < 9; ++c)
                cols << (q.value(c).isNull() ? QStringLiteral("NULL") : Bank::text(q, c));
            rows << cols.join('|');
        }
        QCOMPARE(rows, (QStringList{
                           "1|a1||题1|1|A|||NULL", "2|a2||题2|2|A|||NULL",
                           "3.1|a3|组文字3|题3|3|A|||NULL", "3.2|a3|组文字3|题4|4|A|||NULL",
                           // a later section skips its first row; the pool's end repeats its last
                           "4|a4|组文字5||5|||5|NULL", "5|a4|组文字5||5|||5|NULL"}));
        QSqlQuery tags = m_bank.exec(QStringLiteral(
            "select group_concat(lx, ',') from (select lx from question order by id)"));
        QVERIFY(tags.next());
        QCOMPARE(Bank::text(tags, 0),
                 QStringLiteral("a1,a2,a3,a3,a4,a4,a4,a4,"));  // the practice-only case: none
    }

    void aNewPaperReplacesTheOld() {
        makeBank(pools(40, 0, {}, 0));
        // The second draw, with its own seed and count, must leave only its 3 rows in sj and none
        // of the first 8.
        const QStringList first = draw({8, 0, 0, 0}, 7);
        const QStringList second = draw({3, 0, 0, 0}, 8);
        QCOMPARE(second.size(), 3);
        QCOMPARE(paper(), second);
        QVERIFY(first != second);
    }

    // With a stride of 2 or more, consecutive drawn rows lie 1 to 2B - 2 apart; the first
    // pool row comes only with a first skip of 0.
    void strideBoundsOverManySeeds() {
        makeBank(pools(40, 0, {}, 0));
        // 40 questions over 8 draws gives a stride of 5, so consecutive ids must lie 1 to 8 apart.
        const int stride = 40 / 8;
        bool sawFirstRow = false;
        for (quint32 seed = 1; seed <= 200; ++seed) {
            const QStringList rows = draw({8, 0, 0, 0}, seed);
            QCOMPARE(rows.size(), 8);
            int previous = -1;
            for (const QString& row : rows) {
                const int id = row.section(':', 1).toInt();
                // previous starts at -1 and ids are positive, so the first row of each paper is
                // not compared.
                if (previous > 0) {
                    QVERIFY2(
                        id - previous >= 1 && id - previous <= 2 * stride - 2,
                        qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(rows.join(' '))));
                }
                previous = id;
            }
            // Over 200 seeds, at least one paper should start with "1:1", the sign of a first skip
            // of 0.
            sawFirstRow = sawFirstRow || rows.first() == QLatin1String("1:1");
        }
        QVERIFY(sawFirstRow);
    }

private:
    // The temporary directory is removed with the object; initTestCase fails early if it could not
    // be created.
    QTemporaryDir m_dir;
    Bank m_bank;
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, since nothing here shows a widget.
QTEST_GUILESS_MAIN(TestExamPaper)
#include "test_exam_paper.moc"
