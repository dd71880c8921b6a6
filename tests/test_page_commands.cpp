/*
 * Unit tests, run without a GUI, for the page commands that work directly on a question bank:
 * parsing the two in-page command links, flipping the favourite flag, building a question preview,
 * marking tree nodes that hold favourites or wrong questions, and listing and removing
 * wrong-question bank members. Before every test, init rewrites the bank file from kBank and
 * reopens it, and the tests expect to start with no flags set. Each data-driven test pairs a _data
 * slot, which fills a table of rows, with a body of the same name that fetches one row's columns.
 */
#include "TestSupport.h"
#include "bank/Bank.h"
#include "pages/CollectionMarks.h"
#include "pages/FavouriteToggle.h"
#include "pages/Fragments.h"
#include "pages/PageLink.h"
#include "pages/PreviewBuilder.h"
#include "pages/WrongQuestionBank.h"

#include <QTemporaryDir>
#include <QTest>

// Registers ViewMode with the meta-type system so QTest::addColumn<ViewMode> and QFETCH can carry
// the enum in collectionMarks' data table.
Q_DECLARE_METATYPE(ViewMode)

namespace {
// Chapters 3 and 4 under one section, 6 under another; question ids in order written.
const char* const kBank = R"(
[part] P
[section] S
[chapter] 甲章
[group 3]
q: 单选<sub>1</sub>
pic: pic/x.png
A: 甲
B: 乙
answer: B
explain: 一
[group 7]
q: 多选
A: 甲
B: 乙
C: 丙
answer: AC
explain: 二
[chapter] 乙章
[group 10]
text: 病例
q: 病例问
A: 甲
B: 乙
answer: A
explain: 三
[group 11 opnum=4]
text: 共用
q: 配伍问
answer: D
explain: 四
[section] T
[chapter] 丙章
[group 3]
q: 丙一
A: 甲
answer: A
explain: 五
)";
}  // namespace

// QtTest calls init before each private slot and runs a slot's body once for every row of its
// matching _data slot.
class TestPageCommands : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QVERIFY(m_dir.isValid());
        // m_bank is reused from test to test, so the connection left by the previous test is
        // closed before the file is rewritten and opened again.
        m_bank.close();
        const QString path = m_dir.filePath(QStringLiteral("commands.mdb"));
        // Tree ids follow kBank's order: part 1, section S 2, chapters 3 and 4, section T 5,
        // chapter 6. Questions are 1 single, 2 multiple, 3 case, 4 shared options and 5 in the
        // last chapter.
        TestSupport::writeBank(path, QString::fromUtf8(kBank));
        m_bank.open(path);
    }

    void onlyTheTwoCommandsAreLinks_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("kind");  // -1 none, 0 favourite, 1 error report
        QTest::addColumn<int>("id");
        QTest::newRow("favourite with slash") << "http://scbt123/" << 0 << 123;
        QTest::newRow("report with slash") << "http://ctfk123/" << 1 << 123;
        QTest::newRow("favourite without slash") << "http://scbt7" << 0 << 7;
        QTest::newRow("letters in the id") << "http://scbt12a/" << -1 << 0;
        QTest::newRow("no id") << "http://scbt/" << -1 << 0;
        QTest::newRow("statement in the id") << "http://scbt1;drop table question/" << -1 << 0;
        QTest::newRow("word elsewhere") << "http://example.org/scbt1" << -1 << 0;
        QTest::newRow("ordinary link") << "https://www.example.org/guide.html" << -1 << 0;
        QTest::newRow("both words") << "http://ctfk1/scbt2" << -1 << 0;
        QTest::newRow("path after the id") << "http://scbt12/x" << -1 << 0;
        QTest::newRow("line break after the id") << "http://scbt1\n" << -1 << 0;
        QTest::newRow("line break after the slash") << "http://ctfk1/\n" << -1 << 0;
        QTest::newRow("line break before") << "\nhttp://scbt1" << -1 << 0;
    }
    void onlyTheTwoCommandsAreLinks() {
        QFETCH(QString, address);
        QFETCH(int, kind);
        QFETCH(int, id);
        const std::optional<PageLink> link = PageLink::parse(address);
        // A link is returned exactly when the row expects a kind, so every -1 row must yield an
        // empty optional.
        QCOMPARE(link.has_value(), kind >= 0);
        if (link) {
            // The kind is compared as an int, so its enum values must stay 0 for favourite and 1
            // for error report.
            QCOMPARE(int(link->kind), kind);
            QCOMPARE(link->questionId, id);
        }
    }

    void favouriteToggleFlipsTheFlag() {
        // toggle returns the new state: true after it sets the flag, false after it clears it.
        QCOMPARE(FavouriteToggle::toggle(m_bank, 2), std::optional<bool>(true));
        QSqlQuery q = m_bank.exec(QStringLiteral("select scbt from question where id=2"));
        QVERIFY(q.next());
        // The favourite flag is stored as the text "1".
        QCOMPARE(Bank::text(q, 0), QStringLiteral("1"));
        QCOMPARE(FavouriteToggle::toggle(m_bank, 2), std::optional<bool>(false));
        // All five questions match, so clearing writes an empty string, the same value the
        // untouched rows hold, rather than null or "0".
        QCOMPARE(m_bank.integer(QStringLiteral("select count(*) from question where scbt=''")), 5);
        // Any value but "1" counts as not a favourite.
        m_bank.exec(QStringLiteral("update question set scbt='0' where id=3"));
        QCOMPARE(FavouriteToggle::toggle(m_bank, 3), std::optional<bool>(true));
        // An id with no question row gives an empty optional, not false.
        QCOMPARE(FavouriteToggle::toggle(m_bank, 999), std::optional<bool>());
    }

    // Each row pairs a question id with the exact list of HTML fragments its preview must produce.
    // The heading names the question type, and option inputs get ids from a running count across
    // questions: 1-2, 3-5, then 6-7. Their name attribute is the question id. Question 1 spells
    // out its answer box inline; the others use Fragments::previewAnswerBox with the same id and
    // answer.
    void previewOfEachKind_data() {
        using namespace Fragments;
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("expected");
        // The heading expected for the case question in [group 10], split over two literals only
        // for line length.
        const QString caseTitle =
            "A3/"
            "A4型题：每个案例至少有3个提问，每个提问有4-12个备选答案，其中正确答案有一个或多个。";
        // A single-choice question uses radio buttons. Its picture line comes before the numbered
        // stem, and the <sub> markup in the stem is kept as written.
        QTest::newRow("single, with picture")
            << 1
            << QStringList{"&nbsp <b>A1型题</b>",
                           "<br>",
                           "&nbsp<br><p> 如图所示：<img src=\"./pic/x.png\"> </p> ",
                           "&nbsp1. 单选<sub>1</sub>",
                           "<br>",
                           "<br>",
                           "&nbsp <input type=\"radio\" id=\"1\"  name=\"1\" value=\"A\">A:甲",
                           "<br>",
                           "&nbsp <input type=\"radio\" id=\"2\"  name=\"1\" value=\"B\">B:乙",
                           "<br> <br><div class=\"Answer\" id=\"ansnote1\" value=\"B\" "
                           "style=\"display\">正确答案：B</div></td></tr><br><br> "};
        QTest::newRow("multiple")
            << 2
            << QStringList{"&nbsp <b>多项选择题</b>",
                           "<br>",
                           "&nbsp1. 多选",
                           "<br>",
                           "<br>",
                           "&nbsp <input type=\"checkbox\" id=\"3\" name=\"2\" value=\"A\">A:甲",
                           "<br>",
                           "&nbsp <input type=\"checkbox\" id=\"4\" name=\"2\" value=\"B\">B:乙",
                           "<br>",
                           "&nbsp <input type=\"checkbox\" id=\"5\" name=\"2\" value=\"C\">C:丙",
                           previewAnswerBox("2", "AC")};
        // The case text is numbered 1. and its question 1.1., and the case's options are
        // checkboxes.
        QTest::newRow("case")
            << 3
            << QStringList{"&nbsp <b>" + caseTitle + "</b>",
                           "<br>",
                           "&nbsp1.病例",
                           "<br>",
                           "&nbsp1.1. 病例问",
                           "<br>",
                           "<br>",
                           "&nbsp <input type=\"checkbox\" id=\"6\" name=\"3\" value=\"A\">A:甲",
                           "<br>",
                           "&nbsp <input type=\"checkbox\" id=\"7\" name=\"3\" value=\"B\">B:乙",
                           previewAnswerBox("3", "A")};
        // The question has no options of its own, so a drop-down with id "a4" (a plus the question
        // id) offers exactly A to D, matching opnum=4, and the stem follows the select.
        QTest::newRow("shared options: exactly opnum letters")
            << 4
            << QStringList{"&nbsp <b>B型题配伍选择题</b>",
                           "<br>",
                           "&nbsp1.共用",
                           "<br>",
                           "&nbsp1.1.  <select name=\"cars\" id=\"a4\"> <option value=\"daan\" "
                           "selected>答案 "
                           "<option value=\"A\">A <option value=\"B\">B <option value=\"C\">C "
                           "<option value=\"D\">D </select>配伍问",
                           "<br>",
                           previewAnswerBox("4", "D")};
    }
    void previewOfEachKind() {
        QFETCH(int, id);
        QFETCH(QStringList, expected);
        const PreviewBuilder::Preview preview = PreviewBuilder::build(m_bank, id);
        QVERIFY(preview.found);
        // questionId comes back as text, here the decimal form of the requested id.
        QCOMPARE(preview.questionId, QString::number(id));
        QCOMPARE(preview.fragments, expected);
    }

    void previewOfAMissingQuestion() {
        const PreviewBuilder::Preview preview = PreviewBuilder::build(m_bank, 4242);
        QVERIFY(!preview.found);
        QVERIFY(preview.fragments.isEmpty());
        // questionText carries the raw stem with its markup unchanged, unlike the escaped or
        // decorated fragments.
        QCOMPARE(PreviewBuilder::build(m_bank, 1).questionText, QStringLiteral("单选<sub>1</sub>"));
    }

    // Each row gives the view mode, the question ids to flag and the tree ids expected to be
    // marked. Only chapter nodes are marked, never a part or a section: favourites 2 and 5 mark
    // chapters 3 and 6, and wrong questions 1, 2 and 3 mark chapters 3 and 4.
    void collectionMarks_data() {
        QTest::addColumn<ViewMode>("mode");
        QTest::addColumn<QString>("members");  // question ids
        QTest::addColumn<QString>("marked");   // chapter ids
        QTest::newRow("favourites in two chapters") << ViewMode::Favourites << "2,5"
                                                    << "3,6";
        QTest::newRow("one favourite among many") << ViewMode::Favourites << "4"
                                                  << "4";
        QTest::newRow("wrong questions") << ViewMode::WrongQuestions << "1,2,3"
                                         << "3,4";
    }
    void collectionMarks() {
        QFETCH(ViewMode, mode);
        QFETCH(QString, members);
        QFETCH(QString, marked);
        // The same column name serves both the question and the tree table, so one string drives
        // every statement below.
        const QString flag = mode == ViewMode::Favourites ? "scbt" : "ct";
        QVERIFY(!CollectionMarks::hasMembers(m_bank, mode));
        // A stale mark from an earlier entry is cleared.
        m_bank.exec(QStringLiteral("update tree set %1='1' where id=1").arg(flag));
        m_bank.exec(
            QStringLiteral("update question set %1='1' where id in (%2)").arg(flag, members));
        QVERIFY(CollectionMarks::hasMembers(m_bank, mode));
        // Lists the ids of tree rows whose flag is exactly "1", in id order, comma-joined to
        // compare with the row's expected string.
        const auto marks = [&] {
            QStringList ids;
            QSqlQuery q =
                m_bank.exec(QStringLiteral("select id, %1 from tree order by id").arg(flag));
            while (q.next())
                if (Bank::text(q, 1) == QLatin1String("1"))
                    ids << Bank::text(q, 0);
            return ids.join(',');
        };
        CollectionMarks::mark(m_bank, mode);
        QCOMPARE(marks(), marked);
        CollectionMarks::mark(m_bank, mode);  // twice gives the same marks as once
        QCOMPARE(marks(), marked);
        // After mark no tree row holds null in the flag column, so unmarked nodes carry a value
        // that is not "1".
        QCOMPARE(
            m_bank.integer(QStringLiteral("select count(*) from tree where %1 is null").arg(flag)),
            0);
    }

    void wrongQuestionBankInIdOrder() {
        m_bank.exec(QStringLiteral("update question set ct='1' where id in (5, 1, 3)"));
        m_bank.exec(QStringLiteral("pragma reverse_unordered_selects=ON"));
        QList<int> ids;
        for (const WrongQuestionBank::Member& m : WrongQuestionBank::members(m_bank))
            ids << m.id;
        QCOMPARE(ids, (QList<int>{1, 3, 5}));
        // After 1 and 5 go, only question 3 is left, the case question whose stem is 病例问.
        WrongQuestionBank::remove(m_bank, {1, 5});
        QCOMPARE(WrongQuestionBank::members(m_bank).size(), 1);
        QCOMPARE(WrongQuestionBank::members(m_bank).first().content, QStringLiteral("病例问"));
    }

private:
    // The directory lives as long as the test object, so every test reuses the same bank path.
    QTemporaryDir m_dir;
    Bank m_bank;
};

// Runs the tests with a QCoreApplication and no GUI, which suits these bank-only checks.
QTEST_GUILESS_MAIN(TestPageCommands)
#include "test_page_commands.moc"
