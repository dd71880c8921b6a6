/*
 * GUI tests that drive the real main window through page tests. They tick options or set
 * drop-downs by script in the practice page, grade it, and check the score rows, red stems,
 * wrong-question flags, prompts, result window and daily review. Before each test, init builds a
 * new program folder from kBank, a new bank, scripted prompts and a shown window whose first page
 * is already built; cleanup resets the clock and destroys the window before the bank it was given.
 * The helpers find tree nodes by position, read flags back from the question table, and close the
 * modal result window from a timer.
 */
#include "GuiTestMain.h"
#include "PageWait.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "app/Application.h"
#include "app/MainStatusBar.h"
#include "app/MainWindow.h"
#include "bank/Bank.h"
#include "core/Clock.h"
#include "core/ProgramFolder.h"
#include "pages/PracticeView.h"
#include "pagetest/ResultWindow.h"
#include "ui/BrowserPage.h"
#include "ui/PictureButton.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {
// Positions 2-5 are the chapters 3-6. Option ids: q1 1-2, q2 3-4, q3 5-6, q4 7-11 (A-E),
// q9 12-13, q10 14-15, q11 16-17 (shared-option questions 5-8 have none).
const char* const kBank = R"(
[part] 篇
[section] 单元
[chapter] 三道单选
[group 3]
q: 单一
A: 甲
B: 乙
answer: A
q: 单二
A: 甲
B: 乙
answer: B
q: 单三
A: 甲
B: 乙
answer: A
[chapter] 多选
[group 6]
q: 多一
A: 甲
B: 乙
C: 丙
D: 丁
E: 戊
answer: ACD
[chapter] 配伍
[group 11 opnum=5]
text: 共用选项
q: 配一
answer: A
q: 配二
answer: B
q: 配三
answer: C
q: 配四
answer: D
[chapter] 收藏
[group 3]
q: 收藏的题
A: 甲
B: 乙
answer: A
q: 未收藏的题
A: 甲
B: 乙
answer: B
[group 4]
q: 另一组未收藏
A: 甲
B: 乙
answer: A
)";
}  // namespace

// Tests learn that a new page is up by waiting for pagesBuilt to rise by one after an action that
// builds a page.
class TestPageTest : public QObject {
    Q_OBJECT
private:
    // Grades the page on display as 提交试卷 does, and waits for the outcome.
    bool gradePage() {
        // The callback runs once grading ends: through records that it ran, and graded keeps its
        // ok flag, so a failed grading still ends the wait.
        bool graded = false;
        bool through = false;
        m_window->gradePage([&](bool ok, const QList<int>&) {
            graded = ok;
            through = true;
        });
        PageWait::until([&] { return through; });
        return graded;
    }
    // Runs a script in the practice page and returns its result as a string.
    QString js(const QString& script) {
        return PageWait::run(m_window->practice()->page(), script).toString();
    }
    // Finds the tree item whose UserRole data equals the position (the last match wins), selects
    // it, clicks it, then waits until exactly one more page has been built.
    void open(int position) {
        const int built = m_window->practice()->pagesBuilt();
        QTreeWidgetItem* item = nullptr;
        for (QTreeWidgetItemIterator it(m_window->practice()->tree()); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toInt() == position)
                item = *it;
        QVERIFY(item);
        m_window->practice()->tree()->setCurrentItem(item);
        m_window->practice()->treeClick();
        QTRY_COMPARE(m_window->practice()->pagesBuilt(), built + 1);
    }
    // Clicks each element by id; the ids are the option input ids listed above kBank.
    void tick(const QStringList& ids) {
        for (const QString& id : ids)
            js(QStringLiteral("document.getElementById('%1').click()").arg(id));
    }
    // Each row joins tx, sts and dd with colons in insertion order, for example "A1型题:3:1" for
    // three single-choice questions with one right.
    QStringList scoreRows() {
        QStringList rows;
        QSqlQuery q = m_bank->exec(QStringLiteral("select tx, sts, dd from fenshu order by rowid"));
        while (q.next())
            rows << Bank::text(q, 0) + ":" + Bank::text(q, 1) + ":" + Bank::text(q, 2);
        return rows;
    }
    // Returns the ids of questions whose given column is "1", ascending and comma-joined, or an
    // empty string when there are none.
    QString marked(const char* column) {
        QStringList ids;
        QSqlQuery q =
            m_bank->exec(QStringLiteral("select id from question where %1='1' order by id")
                             .arg(QLatin1String(column)));
        while (q.next())
            ids << Bank::text(q, 0);
        return ids.join(',');
    }
    // Returns the ids of stem elements (ids starting with "fan") whose inline colour is red, as
    // grading leaves the stems of wrong questions.
    QString redStems() {
        return js(
            "Array.from(document.querySelectorAll('[id^=fan]')).filter(e=>e.style.color=='red')"
            ".map(e=>e.id).join()");
    }
    // Closes the result window once its table is on the page, keeping what it showed.
    void closeResultWhenFilled() {
        // The result window is modal, so the click that opens it does not return until the window
        // closes. The check is therefore armed before the click, fires inside the modal loop, and
        // re-arms itself every 50 ms until the window exists and its table is filled.
        QTimer::singleShot(50, this, [this] {
            auto* result = qobject_cast<ResultWindow*>(QApplication::activeModalWidget());
            if (!result || !result->filled()) {
                closeResultWhenFilled();
                return;
            }
            // The text and title are saved before the close click, since the window is gone once
            // the click returns.
            m_resultText =
                PageWait::run(result->page(), QStringLiteral("document.body.innerText")).toString();
            m_resultTitle = result->windowTitle();
            result->closeButton()->click();
        });
    }

private slots:
    void init() {
        m_dir.reset(new QTemporaryDir);
        ProgramFolder::setRoot(TestSupport::makeProgramFolder(*m_dir, QString::fromUtf8(kBank)));
        m_bank.reset(new Bank);
        m_prompts.reset(new ScriptedPrompts);
        m_window.reset(new MainWindow(*m_bank, *m_prompts));
        m_window->setResultFillDelay(10);
        m_window->show();
        // Every test starts on the page built at start-up, chapter 3's three single-choice
        // questions with option ids 1 to 6.
        QTRY_COMPARE(m_window->practice()->pagesBuilt(), 1);
        m_resultText.clear();
    }
    void cleanup() {
        // Undoes the fixed clock set by dailyReview before the next test.
        Clock::set({});
        m_window.reset();
        m_bank.reset();
    }

    // Worked example for the first row: at position 2 (chapter 3), tick 1 answers question 1 with
    // A (right), tick 3 answers question 2 with A (wrong, answer B), and question 3 stays blank.
    // That gives three questions with one right, and stems 2 and 3 turn red.
    void gradesTheRealPage_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QStringList>("ticks");  // elements clicked
        QTest::addColumn<QString>("dropDowns");  // values set in a5..a8
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("red");
        QTest::newRow("right, wrong, unanswered")
            << 2 << QStringList{"1", "3"} << "" << QStringList{"A1型题:3:1"} << "fan2,fan3";
        // Question 4's options A to E are ids 7 to 11; ticking D, A and C in any order matches
        // ACD.
        QTest::newRow("exactly A, C, D")
            << 3 << QStringList{"10", "7", "9"} << "" << QStringList{"X型题:1:1"} << "";
        // Multiple choice is all-or-nothing: an extra E or a missing D both score zero.
        QTest::newRow("one letter too many")
            << 3 << QStringList{"7", "9", "10", "11"} << "" << QStringList{"X型题:1:0"} << "fan4";
        QTest::newRow("one letter missing")
            << 3 << QStringList{"7", "9"} << "" << QStringList{"X型题:1:0"} << "fan4";
        // Drop-downs a5 to a8 belong to questions 5 to 8, whose answers are A to D; the last value
        // A is wrong, so three of four are right.
        QTest::newRow("three of four drop-downs")
            << 4 << QStringList{} << "A,B,C,A" << QStringList{"B型题配伍选择题:4:3"} << "fan8";
        // A drop-down left on its default entry counts as wrong, so all four stems turn red.
        QTest::newRow("drop-downs left on 答案")
            << 4 << QStringList{} << "" << QStringList{"B型题配伍选择题:4:0"}
            << "fan5,fan6,fan7,fan8";
    }
    void gradesTheRealPage() {
        QFETCH(int, position);
        QFETCH(QStringList, ticks);
        QFETCH(QString, dropDowns);
        QFETCH(QStringList, rows);
        QFETCH(QString, red);
        open(position);
        tick(ticks);
        // SkipEmptyParts makes an empty dropDowns string give no values, so no drop-down is set.
        const QStringList values = dropDowns.split(',', Qt::SkipEmptyParts);
        for (int i = 0; i < values.size(); ++i)
            m_window->practice()->page()->setValue(QStringLiteral("a%1").arg(5 + i), values.at(i));
        QVERIFY(gradePage());
        QCOMPARE(scoreRows(), rows);
        QCOMPARE(redStems(), red);
        // Turns the red stem ids into question ids, so "fan2,fan3" becomes "2,3". The grading must
        // flag the same questions in both ct and ct1.
        const QString wrongIds = QString(red).remove(QStringLiteral("fan"));
        QCOMPARE(marked("ct"), wrongIds);
        QCOMPARE(marked("ct1"), wrongIds);
        QVERIFY(m_window->practice()->linkHandled());
    }

    void favouritesViewGradesOnlyFavourites() {
        // Question 9 is the first question of the 收藏 chapter, with option ids 12 and 13.
        m_bank->exec(QStringLiteral("update question set scbt='1' where id=9"));
        m_window->button(QStringLiteral("NewImage1"))->click();
        QTRY_COMPARE(m_window->practice()->pagesBuilt(), 2);
        QCOMPARE(m_window->practice()->currentChapterId(), 6);
        tick({"12"});
        QVERIFY(gradePage());
        // The unfavoured questions in the same chapter are not graded, yet group 4 still gets a
        // score row with zero questions, and no unanswered question is flagged wrong.
        QCOMPARE(scoreRows(), (QStringList{"A1型题:1:1", "A2型题:0:0"}));
        QCOMPARE(marked("ct"), QString());
    }

    void resultWindowThenPrompt() {
        // Question 3 was in the wrong-question bank before; questions 2 and 3 go wrong now.
        m_bank->exec(QStringLiteral("update question set ct='1' where id=3"));
        // Question 1 is right, question 2 is wrong and question 3 is blank.
        tick({"1", "3"});
        m_prompts->planAnswer(false);  // No: this test's wrong answers leave the bank
        closeResultWhenFilled();
        // NewImage12 grades the page through the result window and then the prompt planned above.
        m_window->button(QStringLiteral("NewImage12"))->click();
        QVERIFY(PageWait::idle(m_window.get()));
        QCOMPARE(m_resultTitle, QStringLiteral("测试结果"));
        QVERIFY2(m_resultText.contains(QStringLiteral("本 次 测 试 结 果")),
                 qPrintable(m_resultText));
        // innerText separates table cells with tabs: 3 questions, 1 right, total 3, score 1, and 1
        // of 3 shown as 33%.
        QVERIFY(m_resultText.contains(QStringLiteral("A1型题\t3\t1\t3\t1\t33%")));
        // Either spacing of the total label is accepted.
        QVERIFY(m_resultText.contains(QStringLiteral("合 计\t3\t1\t3\t1\t33%")) ||
                m_resultText.contains(QStringLiteral("合  计\t3\t1\t3\t1\t33%")));
        // The graded page shows all its answers and takes page links again.
        QCOMPARE(js("['xs1','xs2','xs3'].map(i=>document.getElementById(i).value).join()"),
                 QStringLiteral("隐藏答案,隐藏答案,隐藏答案"));
        QVERIFY(m_window->button(QStringLiteral("NewImage16"))->isVisible());
        QVERIFY(m_window->practice()->pageReady());
        QCOMPARE(m_prompts->shown().last().caption, QStringLiteral("提示"));
        QCOMPARE(m_prompts->shown().last().text,
                 QStringLiteral("您是否把这次的错题放到错题题库中？"));
        // Answering No keeps only question 3, which was flagged before this grading, while ct1
        // still records both of this grading's wrong questions.
        QCOMPARE(marked("ct"), QStringLiteral("3"));  // the earlier member stays
        QCOMPARE(marked("ct1"), QStringLiteral("2,3"));
        QCOMPARE(redStems(), QStringLiteral("fan2,fan3"));

        // Yes keeps them.
        m_prompts->planAnswer(true);
        closeResultWhenFilled();
        m_window->button(QStringLiteral("NewImage12"))->click();
        QVERIFY(PageWait::idle(m_window.get()));
        QCOMPARE(marked("ct"), QStringLiteral("2,3"));
    }

    void noPromptInTheWrongQuestionView() {
        m_bank->exec(QStringLiteral("update question set ct='1' where id in (1, 2)"));
        m_window->enterCollectionView(ViewMode::WrongQuestions);
        // The wrong-question view builds a second page holding the two flagged questions.
        QTRY_COMPARE(m_window->practice()->pagesBuilt(), 2);
        closeResultWhenFilled();
        m_window->button(QStringLiteral("NewImage12"))->click();  // nothing ticked: both wrong
        QVERIFY(PageWait::idle(m_window.get()));
        QVERIFY(!m_resultText.isEmpty());
        QCOMPARE(m_prompts->shown().size(), 0);
        // Both questions are answered wrong again, yet their flags stay as they were, without a
        // prompt.
        QCOMPARE(marked("ct"), QStringLiteral("1,2"));
    }

    void reanswer() {
        tick({"1", "3"});
        QVERIFY(gradePage());
        m_window->button(QStringLiteral("NewImage11"))->click();  // Cancel
        QCOMPARE(m_prompts->shown().last().text,
                 QStringLiteral("重新答题会清除当前所选的答案，是否继续？"));
        // Cancelling rebuilds nothing, so the ticks and red stems stay on the page.
        QCOMPARE(m_window->practice()->pagesBuilt(), 1);
        QVERIFY(PageWait::checked(m_window->practice()->page(), QStringLiteral("1")));
        QCOMPARE(redStems(), QStringLiteral("fan2,fan3"));

        // OK builds the chapter on display again, even with another node selected.
        m_window->practice()->tree()->setCurrentItem(m_window->practice()->tree()->topLevelItem(0));
        m_prompts->planAnswer(true);
        m_window->button(QStringLiteral("NewImage11"))->click();
        QTRY_COMPARE(m_window->practice()->pagesBuilt(), 2);
        QCOMPARE(m_window->practice()->currentChapterId(), 3);
        QVERIFY(!PageWait::checked(m_window->practice()->page(), QStringLiteral("1")));
        QCOMPARE(redStems(), QString());
    }

    void aStalePageStoresNothing() {
        // A question added to the chapter after the page was built has no elements on it.
        m_bank->exec(QStringLiteral(
            "insert into question (id, readtextid, content, answer) values (50, 1, '新', 'A')"));
        m_bank->exec(QStringLiteral(
            "insert into opinion (id, questionid, code, content) values (90, 50, 'A', 'x')"));
        tick({"1"});
        // Grading fails with one error shown, stores no score row or flag, and leaves the page
        // ready again.
        QVERIFY(!gradePage());
        QCOMPARE(m_prompts->errors().size(), 1);
        QCOMPARE(scoreRows(), QStringList());
        QCOMPARE(marked("ct"), QString());
        QVERIFY(m_window->practice()->pageReady());
    }

    // 今日复习: the questions answered wrong come back on their day as a page of their own,
    // from every chapter; handing it in grades it as a page test, plans each answered
    // question's next review and leaves an unanswered one due; with nothing due the
    // candidate learns when the next review is.
    void dailyReview() {
        PracticeView& practice = *m_window->practice();
        QPushButton* link = m_window->statusBar()->reviewLink();
        Clock::set(QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
        // Nothing has been answered wrong yet, so the click only explains how questions reach the
        // review, and no page is built.
        link->click();  // nothing in the review yet: how questions get there
        QVERIFY(PageWait::idle(m_window.get()));
        QCOMPARE(
            m_prompts->texts(),
            QStringList{"今天没有需要复习的试题。\n页面测试或模拟考试中答错的试题，会从第二天起"
                        "按记忆规律安排在这里复习。"});
        QCOMPARE(practice.pagesBuilt(), 1);
        m_prompts->clear();
        tick({"1", "3"});  // 1 right, 2 wrong, 3 blank
        QVERIFY(gradePage());
        open(3);
        tick({"7"});  // 4 wrong
        QVERIFY(gradePage());
        open(4);
        practice.page()->setValue(QStringLiteral("a5"), QStringLiteral("A"));  // right
        practice.page()->setValue(QStringLiteral("a6"), QStringLiteral("A"));  // wrong
        QVERIFY(gradePage());
        // Wrong answers become due the day after grading, so the count on the same day is zero.
        QCOMPARE(link->text(), QStringLiteral("今日复习（0）"));  // due tomorrow

        Clock::set(QDateTime(QDate(2026, 12, 2), QTime(8, 0)));
        m_window->refreshReviewCount();
        // On the next day, questions 2, 4 and 6 are due. Blank question 3 and the right answers
        // are not.
        QCOMPARE(link->text(), QStringLiteral("今日复习（3）"));
        int built = practice.pagesBuilt();
        link->click();
        QTRY_COMPARE(practice.pagesBuilt(), built + 1);
        QVERIFY(PageWait::idle(m_window.get()));
        QCOMPARE(practice.viewMode(), ViewMode::Review);
        QCOMPARE(practice.viewCaption(), QStringLiteral("今 日 复 习"));
        QCOMPARE(practice.tree()->topLevelItemCount(), 1);
        QCOMPARE(practice.tree()->topLevelItem(0)->text(0), QStringLiteral("今日复习：3 题"));
        // The review page holds stems 2 and 4 and drop-down a6 but not question 1, a5 or a7, so
        // the expected pattern is "-++-+-".
        QCOMPARE(js("['fan1','fan2','fan4','a5','a6','a7'].map(i=>document.getElementById(i)"
                    "?'+':'-').join('')"),
                 QStringLiteral("-++-+-"));

        // 2 right now, 4 left blank, 6 right.
        tick({"4"});
        // Option 4 is question 2's B and a6's answer is B, so questions 2 and 6 are right now and
        // question 4 is left blank.
        practice.page()->setValue(QStringLiteral("a6"), QStringLiteral("B"));
        m_prompts->planAnswer(true);
        closeResultWhenFilled();
        m_window->button(QStringLiteral("NewImage12"))->click();
        QVERIFY(PageWait::idle(m_window.get()));
        QVERIFY2(m_resultText.contains(QStringLiteral("A1型题\t1\t1")), qPrintable(m_resultText));
        QVERIFY2(m_resultText.contains(QStringLiteral("X型题\t1\t0")), qPrintable(m_resultText));
        // The review is stored as a page test under view 'review' and chapter 0, with two
        // questions answered.
        QCOMPARE(m_bank->integer(QStringLiteral("select count(*) from study_page_test where"
                                                " view='review' and chapter_id=0 and answered=2")),
                 1);
        QCOMPARE(link->text(), QStringLiteral("今日复习（1）"));
        QSqlQuery due = m_bank->exec(
            QStringLiteral("select question_id, due from study_review order by question_id"));
        QStringList dues;
        while (due.next())
            dues << Bank::text(due, 0) + QLatin1Char('>') + Bank::text(due, 1);
        QCOMPARE(dues.size(), 3);
        // Dues are compared as text in "id>date" form, so the check holds only when questions 2
        // and 6 are due strictly after the day after the review. Blank question 4 stays due on the
        // review day.
        QVERIFY2(dues.at(0) > QStringLiteral("2>2026-12-03") &&
                     dues.at(2) > QStringLiteral("6>2026-12-03"),
                 qPrintable(dues.join(' ')));
        QCOMPARE(dues.at(1), QStringLiteral("4>2026-12-02"));

        // Only the blank one is left; answered wrong, it comes back tomorrow.
        built = practice.pagesBuilt();
        link->click();
        QTRY_COMPARE(practice.pagesBuilt(), built + 1);
        QCOMPARE(practice.tree()->topLevelItem(0)->text(0), QStringLiteral("今日复习：1 题"));
        // Option 8 is question 4's B, a wrong answer that makes it due the next day.
        tick({"8"});
        QVERIFY(gradePage());
        QCOMPARE(link->text(), QStringLiteral("今日复习（0）"));
        m_prompts->clear();
        built = practice.pagesBuilt();
        link->click();
        QVERIFY(PageWait::idle(m_window.get()));
        QCOMPARE(practice.pagesBuilt(), built);
        // With nothing due, the prompt names the earliest next review, question 4's day, and no
        // page is built.
        QCOMPARE(m_prompts->texts(),
                 QStringList{"今天没有需要复习的试题。\n下一次复习在 2026年12月3日。"});

        // 考试题库 leaves the review for the exercise set.
        m_window->button(QStringLiteral("gjst"))->click();
        QTRY_COMPARE(practice.viewCaption(), QStringLiteral("习 题 集"));
        QVERIFY(practice.reviewQuestions().isEmpty());
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Bank> m_bank;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<MainWindow> m_window;
    QString m_resultText;
    QString m_resultTitle;
};

MINGTU_GUI_TEST_MAIN(TestPageTest)
#include "test_page_test.moc"
