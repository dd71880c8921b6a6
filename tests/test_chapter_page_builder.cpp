/*
 * Checks that ChapterPageBuilder turns the bank written from kChapters into exactly the expected
 * list of page fragments, for each view mode and for a review list. The private helpers read each
 * question's row and options back from the bank and rebuild its fragments through the Fragments
 * functions. Each test then assembles a whole expected page from headings, stems, options, answer
 * blocks and rules and compares it in one QCOMPARE. The damage tests open a separate copy of the
 * bank and break one group. They require the page builder, ChapterLayout, the PageGrader plans and
 * the search index to stop at the same group.
 */
#include "TestSupport.h"
#include "bank/Bank.h"
#include "bank/BankError.h"
#include "pages/ChapterLayout.h"
#include "pages/ChapterPageBuilder.h"
#include "pages/Fragments.h"
#include "pagetest/PageGrader.h"
#include "search/SearchIndex.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// Registers ViewMode with the meta-type system, which QTest needs before ViewMode can be a data
// column read back with QFETCH.
Q_DECLARE_METATYPE(ViewMode)

namespace {
// Chapter ids 3-6; question ids in the order written (单一 1 … 多字母 15).
const char* const kChapters = R"(
[part] P
[section] S
[chapter] 单选多选
[group 3]
q: 单一
A: a
B: b
answer: A
explain: 一
q: 单二
A: a
B: b
answer: B
explain: 二
q: 单三
A: a
B: b
answer: A
explain: 三
[group 6]
q: 多一
A: a
B: b
C: c
answer: AB
explain: 四
q: 多二
A: a
B: b
C: c
answer: BC
explain: 五
[chapter] 两个病例
[group 10]
text: 病例一
q: 病一问一
A: a
B: b
answer: A
explain: 六
q: 病一问二
A: a
B: b
answer: B
explain: 七
[group 10]
text: 病例二
q: 病二问一
A: a
B: b
answer: AB
explain: 八
[chapter] 配伍在前
[group 11 opnum=5]
text: 共用选项
q: 配一
answer: A
explain: 九
q: 配二
answer: B
explain: 十
q: 配三
answer: C
explain: 十一
[group 3]
q: 之后单选
A: a
B: b
answer: A
explain: 十二
[chapter] 边角
[group 3]
[group 10]
text: 空病例
[group 3]
q: 有图
pic: pic/x.png
A: a
answer: A
explain: 十三
q: 空白图
A: a
answer: A
explain: 十四
[group 11 opnum=20]
text: 二十个
q: 多字母
answer: O
explain: 十五
)";

using namespace Fragments;
}  // namespace

class TestChapterPageBuilder : public QObject {
    Q_OBJECT
private:
    // One question row with every column read as text, in the order row() selects them; an unknown
    // id yields an all-default Row.
    struct Row {
        QString id, content, picurl, answer, explain, scbt;
    };
    // Bank::text takes each column by its index in the select list, so the indices 0 to 5 must
    // follow the order of the selected columns.
    Row row(int id) {
        QSqlQuery q = m_bank.exec(
            QStringLiteral(
                "select id, content, picurl, answer, explain, scbt from question where id=?"),
            {id});
        if (!q.next())
            return {};
        return {Bank::text(q, 0), Bank::text(q, 1), Bank::text(q, 2),
                Bank::text(q, 3), Bank::text(q, 4), Bank::text(q, 5)};
    }
    // Rebuilds the option lines in opinion id order, each option adding a lineBreak and an
    // optionLine, so two options add four fragments; radio picks radioOption, otherwise
    // checkBoxOption.
    QStringList options(const Row& r, bool radio) {
        QStringList out;
        QSqlQuery o = m_bank.exec(
            QStringLiteral(
                "select id, questionid, code, content from opinion where questionid=? order by id"),
            {r.id});
        while (o.next()) {
            const QString option = radio ? radioOption(Bank::text(o, 0), Bank::text(o, 1),
                                                       Bank::text(o, 2), Bank::text(o, 3))
                                         : checkBoxOption(Bank::text(o, 0), Bank::text(o, 1),
                                                          Bank::text(o, 2), Bank::text(o, 3));
            out << lineBreak() << optionLine(option);
        }
        return out;
    }
    QStringList tail(const Row& r, bool withRule = true) {
        // The favourite flag given to answerBlock is true only when scbt is exactly "1", as
        // initTestCase sets it for questions 2 and 13.
        QStringList out{answerBlock(r.id, r.answer, r.explain, r.scbt == QLatin1String("1"))};
        // Shared-option questions pass false, because their group closes with one rule after its
        // last question.
        if (withRule)
            out << rule();
        return out;
    }
    // A question of types 1-7 numbered n.
    QStringList single(int id, int n, bool radio) {
        const Row r = row(id);
        QStringList out;
        // A picture fragment comes first only when the name is not blank after trimming, so
        // question 14, whose name is set to spaces, has none.
        if (!r.picurl.trimmed().isEmpty())
            out << picture(r.picurl);
        out << stem(r.id, n, r.content) << lineBreak();
        // A question with two options and no picture gives stem, lineBreak, four option fragments,
        // answer block and rule: the 2 + 4 + 2 counted in anErrorKeepsWhatWasBuilt.
        return out + options(r, radio) + tail(r);
    }
    // A case question's stem carries the case number g and its place i within the case; its
    // options are always check boxes and it ends with its own rule.
    QStringList caseQuestion(int id, int g, int i) {
        const Row r = row(id);
        return QStringList{caseStem(r.id, g, i, r.content), lineBreak()} + options(r, false) +
               tail(r);
    }
    // A shared-option question has no option lines of its own: its stem holds a drop-down of the
    // first letters choices, and its tail has no rule.
    QStringList shared(int id, int g, int i, int letters) {
        const Row r = row(id);
        return QStringList{sharedStem(g, i, dropDownLine(r.id, letters, r.content)), lineBreak()} +
               tail(r, false);
    }
    // Each type heading adds two fragments, the heading and a gap.
    QStringList head(const QString& title) { return {typeHeading(title), headingGap()}; }

    QStringList build(int chapter, ViewMode mode, int* chapterId = nullptr) {
        ChapterPageBuilder::Page page;
        ChapterPageBuilder(m_bank).build(chapter, mode, page);
        if (chapterId)
            *chapterId = page.chapterId;
        return page.fragments;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        const QString path = m_dir.filePath(QStringLiteral("pages.mdb"));
        TestSupport::writeBank(path, QString::fromUtf8(kChapters));
        m_bank.open(path);
        // Question 14 gets a picture name of spaces, so that a blank name can be shown to produce
        // no picture.
        m_bank.exec(QStringLiteral("update question set picurl='   ' where id=14"));
        // Questions 2 and 13 become the only favourites, so chapter 3's favourite view shows just
        // 2 and chapter 6's just 13.
        m_bank.exec(QStringLiteral("update question set scbt='1' where id in (2, 13)"));
        // Question 7, the second of the first case, and question 9, the first shared question,
        // become the only wrong questions.
        m_bank.exec(QStringLiteral("update question set ct='1' where id in (7, 9)"));
    }

    // Runs before each test function, so every build below sees unordered selects reversed.
    void init() {
        // Nothing may depend on an order the SQL does not state.
        m_bank.exec(QStringLiteral("pragma reverse_unordered_selects=ON"));
    }

    // Numbering runs on across type headings: the three A1 questions take 1 to 3 and the two X
    // questions take 4 and 5, rather than starting again.
    void numbersSinglesAndMultiplesThroughThePage() {
        int chapterId = 0;
        const QStringList page = build(3, ViewMode::ExerciseSet, &chapterId);
        QCOMPARE(chapterId, 3);
        const QStringList expected = head("A1型题") + single(1, 1, true) + single(2, 2, true) +
                                     single(3, 3, true) + head("X型题") + single(4, 4, false) +
                                     single(5, 5, false);
        QCOMPARE(page, expected);
        // The favourite caption follows each question's own flag.
        QVERIFY(page.join("").count("value=\"取消收藏\"") == 1);
    }

    // Both case groups of chapter 4 share one heading; each case text takes its own number, 1 and
    // 2, and questions are counted within their case, so question 8 is case 2, question 1.
    void numbersCaseGroupsUnderOneHeading() {
        const QString title =
            "A3/"
            "A4型题：每个案例至少有3个提问，每个提问有4-12个备选答案，其中正确答案有一个或多个。";
        const QStringList expected =
            head(title) + QStringList{groupText(1, "病例一"), headingGap()} +
            caseQuestion(6, 1, 1) + caseQuestion(7, 1, 2) +
            QStringList{groupText(2, "病例二"), headingGap()} + caseQuestion(8, 2, 1);
        QCOMPARE(build(4, ViewMode::ExerciseSet), expected);
    }

    // The shared group of chapter 5 takes number 1 for all three of its questions and one rule
    // after the last, so the A1 question after it is numbered 2.
    void sharedOptionGroupTakesOneNumberAndOneRule() {
        const QStringList expected =
            head("B型题配伍选择题") + QStringList{groupText(1, "共用选项"), headingGap()} +
            shared(9, 1, 1, 5) + shared(10, 1, 2, 5) + shared(11, 1, 3, 5) + QStringList{rule()} +
            head("A1型题") + single(12, 2, true);
        const QStringList page = build(5, ViewMode::ExerciseSet);
        QCOMPARE(page, expected);
        // opnum=5 gives the drop-down the letters A to E, so E is the last choice before the
        // select closes.
        QVERIFY(page.join("").contains("<option value=\"E\">E </select>"));
    }

    void emptyGroupsPicturesAndLongOptionLists() {
        // A group without questions writes its heading; a case group without questions
        // takes no number; a blank picture name means no picture; A-O at most.
        const QStringList expected = head("A1型题") +
                                     head(
                                         "A3/"
                                         "A4型题：每个案例至少有3个提问，每个提问有4-"
                                         "12个备选答案，其中正确答案有一个或多个。") +
                                     QStringList{groupText(1, "空病例"), headingGap()} +
                                     head("A1型题") + single(13, 1, true) + single(14, 2, true) +
                                     head("B型题配伍选择题") +
                                     QStringList{groupText(3, "二十个"), headingGap()} +
                                     shared(15, 3, 1, 20) + QStringList{rule()};
        const QStringList page = build(6, ViewMode::ExerciseSet);
        QCOMPARE(page, expected);
        // Only question 13 has a picture, so the picture caption appears exactly once.
        QCOMPARE(page.join("").count("如图所示"), 1);
    }

    // Each row gives a chapter, a collection view and the whole page it must produce; groups
    // without a member are left out, and numbering counts only the shown questions.
    void collectionViewsShowOnlyTheirMembers_data() {
        QTest::addColumn<int>("chapter");
        QTest::addColumn<ViewMode>("mode");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("favourites: group without members leaves nothing")
            << 3 << ViewMode::Favourites << head("A1型题") + single(2, 1, true);
        QTest::newRow("favourites: empty and question-less groups skipped")
            << 6 << ViewMode::Favourites << head("A1型题") + single(13, 1, true);
        const QString caseTitle =
            "A3/"
            "A4型题：每个案例至少有3个提问，每个提问有4-12个备选答案，其中正确答案有一个或多个。";
        QTest::newRow("wrong questions: second of a case")
            << 4 << ViewMode::WrongQuestions
            << head(caseTitle) + QStringList{groupText(1, "病例一"), headingGap()} +
                   caseQuestion(7, 1, 1);
        QTest::newRow("wrong questions: shared group closes with a rule")
            << 5 << ViewMode::WrongQuestions
            << head("B型题配伍选择题") + QStringList{groupText(1, "共用选项"), headingGap()} +
                   shared(9, 1, 1, 5) + QStringList{rule()};
        // Chapter 3 holds no wrong question, so the page is empty, without even a heading.
        QTest::newRow("no member at all: bare page")
            << 3 << ViewMode::WrongQuestions << QStringList();
    }
    void collectionViewsShowOnlyTheirMembers() {
        QFETCH(int, chapter);
        QFETCH(ViewMode, mode);
        QFETCH(QStringList, expected);
        QCOMPARE(build(chapter, mode), expected);
    }

    void anErrorKeepsWhatWasBuilt() {
        // Uses its own copy of the bank, so that the damage leaves m_bank intact for the other
        // tests.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bad.mdb"));
        TestSupport::writeBank(path, QString::fromUtf8(kChapters));
        Bank bank(QStringLiteral("bad"));
        bank.open(path);
        // The second group's type code is no number: the build stops there.
        bank.exec(QStringLiteral("update qtype set code='x' where id=6"));
        ChapterPageBuilder::Page page;
        QVERIFY_THROWS_EXCEPTION(BankError,
                                 ChapterPageBuilder(bank).build(3, ViewMode::ExerciseSet, page));
        QCOMPARE(page.chapterId, 3);
        // The first group survives whole: heading and gap, then three A1 questions of eight
        // fragments each, 2 + 3 * 8 = 26, ending with the last question's rule.
        QCOMPARE(page.fragments.size(), 2 + 3 * (2 + 4 + 2));
        QCOMPARE(page.fragments.last(), rule());
    }

    // The daily review's page of questions from several chapters reads like a chapter page:
    // the types in their order under one heading each, the most urgent first within a type, a
    // case with only its due questions; a question gone from the bank is left out, and the
    // page test's plan holds exactly what the page shows.
    void reviewPageOfQuestionsFromEveryChapter() {
        const QString caseTitle =
            "A3/"
            "A4型题：每个案例至少有3个提问，每个提问有4-12个备选答案，其中正确答案有一个或多个。";
        // Question 99 has no row and is left out; 7 comes before 6 in this list, yet the case
        // shows 6 then 7.
        const QList<int> due{12, 7, 10, 4, 1, 99, 6};
        ChapterPageBuilder::Page page;
        ChapterPageBuilder(m_bank).buildReview(due, page);
        QCOMPARE(page.chapterId, 0);
        // Numbers run on across the types: the A1 questions take 1 and 2, the X question takes 3,
        // the case group 4 and the shared group 5; 12 precedes 1 as it does in the due list.
        const QStringList expected = head("A1型题") + single(12, 1, true) + single(1, 2, true) +
                                     head("X型题") + single(4, 3, false) + head(caseTitle) +
                                     QStringList{groupText(4, "病例一"), headingGap()} +
                                     caseQuestion(6, 4, 1) + caseQuestion(7, 4, 2) +
                                     head("B型题配伍选择题") +
                                     QStringList{groupText(5, "共用选项"), headingGap()} +
                                     shared(10, 5, 1, 5) + QStringList{rule()};
        QCOMPARE(page.fragments, expected);

        QList<int> planned;
        // planReview must list the same questions in the same order as the page, and mark its plan
        // as a review.
        const PageGrader::Plan plan = PageGrader::planReview(m_bank, due);
        QCOMPARE(plan.mode, ViewMode::Review);
        for (const PageGrader::Group& group : plan.groups)
            for (const PageGrader::Question& q : group.questions)
                planned << q.id;
        QCOMPARE(planned, (QList<int>{12, 1, 4, 6, 7, 10}));
    }

    // A group the page cannot lay out ends the page, the page test's plan and the search
    // index's chapter at the same place: all three see the groups before it and nothing after.
    void aBrokenGroupEndsEveryWalkAlike_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("chapter");
        QTest::addColumn<QList<int>>("shown");  // questions the page shows, in order
        // A review page of the damaged group's first question and two others leaves the
        // damaged one out and shows the rest.
        QTest::addColumn<QList<int>>("reviewed");
        QTest::addColumn<QList<int>>("reviewShown");
        // Breaking chapter 3's second group keeps questions 1 to 3; a review of 4, 2 and 12 loses
        // question 4, which sits in that group.
        QTest::newRow("type code no number")
            << "update qtype set code='x' where id=6" << 3 << QList<int>{1, 2, 3}
            << QList<int>{4, 2, 12} << QList<int>{2, 12};
        // The subquery picks chapter 3's second group text by rowid and points it at a type id the
        // bank lacks.
        QTest::newRow("type missing")
            << "update readtext set qtypeid=99 where id=(select id from readtext where treeid=3"
               " order by rowid limit 1 offset 1)"
            << 3 << QList<int>{1, 2, 3} << QList<int>{4, 2, 12} << QList<int>{2, 12};
        // Chapter 5's first group is the broken one, so its page shows no question at all.
        QTest::newRow("shared options without a count")
            << "update readtext set opnum='x' where treeid=5 and content='共用选项'" << 5
            << QList<int>{} << QList<int>{9, 2, 12} << QList<int>{2, 12};
    }
    void aBrokenGroupEndsEveryWalkAlike() {
        QFETCH(QString, damage);
        QFETCH(int, chapter);
        QFETCH(QList<int>, shown);
        QFETCH(QList<int>, reviewed);
        QFETCH(QList<int>, reviewShown);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bad.mdb"));
        TestSupport::writeBank(path, QString::fromUtf8(kChapters));
        {
            // This Bank goes out of scope at the end of the block, before another Bank opens the
            // same file.
            Bank bank(QStringLiteral("damage"));
            bank.open(path);
            bank.exec(damage);
        }
        Bank bank(QStringLiteral("broken"));
        bank.open(path);

        const ChapterLayout layout = ChapterLayout::read(bank, chapter, ViewMode::ExerciseSet);
        QVERIFY(!layout.broken.isEmpty());
        ChapterPageBuilder::Page page;
        QVERIFY_THROWS_EXCEPTION(
            BankError, ChapterPageBuilder(bank).build(chapter, ViewMode::ExerciseSet, page));
        QList<int> onPage;
        for (const QString& fragment : page.fragments) {
            // The id is the text after "id ='fan", whose eight characters give the offset 8, up to
            // the next single quote; for example "id ='fan12'" yields 12.
            const qsizetype at = fragment.indexOf(QStringLiteral("id ='fan"));
            if (at >= 0)
                onPage << fragment.mid(at + 8, fragment.indexOf(QLatin1Char('\''), at + 8) - at - 8)
                              .toInt();
        }
        QCOMPARE(onPage, shown);

        QList<int> planned;
        for (const PageGrader::Group& group :
             PageGrader::plan(bank, chapter, ViewMode::ExerciseSet).groups)
            for (const PageGrader::Question& q : group.questions)
                planned << q.id;
        QCOMPARE(planned, shown);

        // readQuestions reports the broken group but keeps the review list's intact questions.
        const ChapterLayout review = ChapterLayout::readQuestions(bank, reviewed);
        QVERIFY(!review.broken.isEmpty());
        QList<int> inReview;
        for (const ChapterLayout::Group& group : review.groups)
            for (const ChapterLayout::Question& q : group.questions)
                inReview << q.id;
        QCOMPARE(inReview, reviewShown);

        const QString indexPath = dir.filePath(QStringLiteral("search.idx"));
        // The index is built from the bank file and read back through a separate named QSQLITE
        // connection.
        SearchIndex(path, indexPath).build();
        QList<int> indexed;
        {
            QSqlDatabase index =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("index"));
            index.setDatabaseName(indexPath);
            QVERIFY(index.open());
            QSqlQuery rows(index);
            rows.prepare(
                QStringLiteral("select questionid from doc where chapterid=? order by rowid"));
            rows.addBindValue(chapter);
            QVERIFY(rows.exec());
            while (rows.next())
                indexed << rows.value(0).toInt();
        }
        // Called only after the inner block has destroyed the database handle and the query, as Qt
        // requires before removing a connection.
        QSqlDatabase::removeDatabase(QStringLiteral("index"));
        QCOMPARE(indexed, shown);
    }

private:
    // Declared before m_bank, so the bank is destroyed first and the temporary folder holding its
    // file after it.
    QTemporaryDir m_dir;
    Bank m_bank;
};

QTEST_GUILESS_MAIN(TestChapterPageBuilder)
#include "test_chapter_page_builder.moc"
