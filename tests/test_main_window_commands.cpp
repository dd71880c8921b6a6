/*
 * Exercises the commands reached from the main window: the links the page sends back, the
 * favourite, wrong-question and feedback windows, text size, showing all answers, and the window
 * states. init builds a fresh folder, bank, prompts and main window for each test. It wires in a
 * FeedbackWindow that uses PlannedSender and a WrongQuestionList, then waits for the first page;
 * cleanup destroys them in reverse order. Helpers run scripts in the page through PageWait, read
 * question flags straight from the bank, and click page elements with a real mouse click at their
 * centre on screen.
 */
#include "GuiTestMain.h"
#include "PageWait.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "app/MainWindow.h"
#include "bank/Bank.h"
#include "core/ProgramFolder.h"
#include "pages/WrongQuestionList.h"
#include "services/FeedbackSender.h"
#include "services/FeedbackWindow.h"
#include "ui/BrowserPage.h"
#include "ui/PictureButton.h"

#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWebEngineView>

namespace {
// Positions: 0 篇, 1 单元, 2 第一章 (id 3), 3 第二章 (id 4). Questions 1-3 in 第一章, 4 in 第二章.
const char* const kBank = R"(
[part] 篇
[section] 单元
[chapter] 第一章
[group 3]
q: 第一题<a id=outside href=https://www.example.org/guide>链接</a>
A: 甲
B: 乙
answer: A
explain: 一
q: 第二题
A: 甲
B: 乙
answer: B
explain: 二
q: 第三题
A: 甲
B: 乙
answer: A
explain: 三
[chapter] 第二章
[group 3]
q: 第四题
A: 甲
B: 乙
answer: A
explain: 四
)";

class PlannedSender : public FeedbackSender {
public:
    // Returns true at once and does nothing with the report, so every send from the feedback
    // window succeeds.
    bool send(const FeedbackReport&, QString*, const std::atomic<bool>&) override { return true; }
};
}  // namespace

class TestMainWindowCommands : public QObject {
    Q_OBJECT
private:
    QString js(const QString& script) {
        return PageWait::run(m_window->practice()->page(), script).toString();
    }
    QString flag(const char* column, int id) {
        QSqlQuery q = m_bank->exec(
            QStringLiteral("select %1 from question where id=?").arg(QLatin1String(column)), {id});
        return q.next() ? Bank::text(q, 0) : QStringLiteral("<none>");
    }
    QString label(const char* name) {
        return m_window->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    // Clicks an element the way the candidate does: with the mouse, where it is on screen.
    void click(const char* element) {
        // The script scrolls the element into view and returns its centre as 'x,y', rounded to
        // whole pixels.
        const QString place = js(
            QStringLiteral("(function(e){e.scrollIntoView();var r=e.getBoundingClientRect();"
                           "return Math.round(r.left+r.width/2)+','+Math.round(r.top+r.height/2);"
                           "})(%1)")
                .arg(QLatin1String(element)));
        const QStringList xy = place.split(',');
        QVERIFY2(xy.size() == 2, qPrintable(place));
        // The mouse click goes to the view's focus proxy, at the element's centre.
        QWidget* target = m_window->practice()->page()->view()->focusProxy();
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(xy[0].toInt(), xy[1].toInt()));
    }
    // Follows a link the way a script in the page would, with no click of the candidate.
    void navigate(const QString& address) {
        // Assigning location.href from a script starts a navigation with no click. The short wait
        // gives the window time to act on it before the checks.
        js(QStringLiteral("window.location.href = '%1'").arg(address));
        QTest::qWait(100);
    }

private slots:
    void init() {
        // Resetting m_dir deletes the previous test's folder before a new one is made.
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        ProgramFolder::setRoot(TestSupport::makeProgramFolder(*m_dir, QString::fromUtf8(kBank)));
        m_bank.reset(new Bank);
        m_prompts.reset(new ScriptedPrompts);
        // The window takes the bank and prompts by reference, so both are created first.
        m_window.reset(new MainWindow(*m_bank, *m_prompts));
        // The feedback window and the list are parented to the main window and handed to it.
        m_feedback.reset(new FeedbackWindow(*m_prompts, m_sender, m_window.get()));
        m_window->setFeedbackWindow(m_feedback.get());
        m_list.reset(new WrongQuestionList(*m_bank, m_window.get()));
        m_window->setWrongQuestionList(m_list.get());
        m_window->show();
        QTRY_COMPARE(m_window->practice()->pagesBuilt(), 1);
    }
    // The list and the feedback window go before their parent window, and the window goes before
    // the bank it refers to.
    void cleanup() {
        m_list.reset();
        m_feedback.reset();
        m_window.reset();
        m_bank.reset();
    }

    void favouriteButtonTogglesAndKeepsTheTicks() {
        js("document.getElementById('2').click()");  // the candidate ticks B of question 1
        // The first corvalescbt button belongs to question 1. Its click sets scbt to 1 and shows a
        // success message.
        click("document.getElementsByName('corvalescbt')[0]");
        QTRY_COMPARE(m_prompts->texts(), QStringList{QStringLiteral("收藏成功！")});
        QCOMPARE(flag("scbt", 1), QStringLiteral("1"));
        click("document.getElementsByName('corvalescbt')[0]");
        QTRY_COMPARE(m_prompts->texts().size(), 2);
        QCOMPARE(m_prompts->texts().last(), QStringLiteral("取消收藏！"));
        // Unmarking leaves scbt empty.
        QCOMPARE(flag("scbt", 1), QString(""));
        // The page was not rebuilt: the tick and the caption are still there.
        QCOMPARE(m_window->practice()->pagesBuilt(), 1);
        // Only the button caption changed in place, so option B is still ticked.
        QVERIFY(PageWait::checked(m_window->practice()->page(), QStringLiteral("2")));
        QCOMPARE(js("document.getElementsByName('corvalescbt')[0].value"),
                 QStringLiteral("收藏本题"));
        QVERIFY(m_window->practice()->linkHandled());
    }

    // Each address comes close to a command but is not one: letters or other text in the id, no
    // id, the word in the path instead of the host, or an id with no question.
    void anythingElseIsOnlyCancelled_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("letters in the id") << "http://scbt12a/";
        QTest::newRow("no id") << "http://scbt/";
        QTest::newRow("statement") << "http://scbt1;drop table question/";
        QTest::newRow("word in the path") << "http://example.org/scbt1";
        QTest::newRow("question that does not exist") << "http://scbt999/";
        QTest::newRow("report of a question that does not exist") << "http://ctfk999/";
    }
    void anythingElseIsOnlyCancelled() {
        QFETCH(QString, address);
        // None of them may show a message, open the feedback window, mark a favourite, remove a
        // question or leave the page. The scheme stays mingtu, and question 1's span is still
        // there.
        navigate(address);
        QCOMPARE(m_prompts->shown().size(), 0);
        QVERIFY(!m_feedback->isVisible());
        QCOMPARE(m_bank->integer(QStringLiteral("select count(*) from question where scbt='1'")),
                 0);
        QCOMPARE(m_bank->integer(QStringLiteral("select count(*) from question")), 4);
        QVERIFY(m_window->practice()->page()->url().scheme() == QLatin1String("mingtu"));
        QCOMPARE(js("document.getElementById('fan1') ? 'page' : 'gone'"), QStringLiteral("page"));
    }

    void linksInQuestionTextGoNowhere() {
        // The question text carries a link to an outside site. Clicking it must leave the page on
        // its mingtu address with no message.
        QCOMPARE(js("String(!!document.getElementById('outside'))"), QStringLiteral("true"));
        js("document.getElementById('outside').click()");
        QTest::qWait(200);
        QVERIFY(m_window->practice()->page()->url().scheme() == QLatin1String("mingtu"));
        QCOMPARE(m_prompts->shown().size(), 0);
    }

    void errorReportFillsTheFeedbackWindowFirst() {
        // Index 1 is question 2's report button. The feedback window opens on that question with
        // its preview already loaded, showing the stem renumbered from 1 and the right answer.
        click("document.getElementsByName('corvalectfk')[1]");
        QTRY_VERIFY(m_feedback->isVisible());
        QCOMPARE(m_feedback->questionId(), QStringLiteral("2"));
        QVERIFY(m_feedback->loaded());
        const QString preview =
            PageWait::run(m_feedback->preview(), QStringLiteral("document.body.innerText"))
                .toString();
        QVERIFY2(preview.contains(QStringLiteral("1. 第二题")) &&
                     preview.contains(QStringLiteral("正确答案：B")),
                 qPrintable(preview));
        // Back in the main window the page is as it was.
        m_window->activateWindow();
        QTest::qWait(200);
        QCOMPARE(m_window->practice()->pagesBuilt(), 1);
        QVERIFY(m_window->practice()->page()->url().scheme() == QLatin1String("mingtu"));
        QCOMPARE(m_prompts->shown().size(), 0);
    }

    void favouritesView() {
        // With no favourites the command only shows a message, under the window's caption, and
        // neither the view nor the page changes.
        m_window->button(QStringLiteral("NewImage1"))->click();
        QCOMPARE(m_prompts->texts(), QStringList{QStringLiteral("您没有收藏试题！")});
        QCOMPARE(m_prompts->shown().first().caption, QStringLiteral("明途题苑"));
        QCOMPARE(label("Label3"), QStringLiteral("习 题 集"));
        QCOMPARE(m_window->practice()->pagesBuilt(), 1);

        // Marking question 4 makes chapter id 4 the only chapter of the favourites tree, at
        // position 2.
        m_bank->exec(QStringLiteral("update question set scbt='1' where id=4"));
        m_window->button(QStringLiteral("NewImage1"))->click();
        QTRY_COMPARE(m_window->practice()->pagesBuilt(), 2);
        QCOMPARE(label("Label3"), QStringLiteral("收 藏 试 题"));
        QCOMPARE(label("Panel6"), QStringLiteral("收 藏 试 题"));
        QCOMPARE(m_window->practice()->nodeMap(), (QList<int>{0, 0, 4}));
        QCOMPARE(m_window->practice()->currentChapterId(), 4);
        QVERIFY(js("document.body.innerText").contains(QStringLiteral("1. 第四题")));

        // Unmarking the last favourite in this view says so twice and keeps the tree.
        click("document.getElementsByName('corvalescbt')[0]");
        QTRY_COMPARE(m_prompts->texts().size(), 3);
        QCOMPARE(m_prompts->texts().mid(1),
                 (QStringList{QStringLiteral("取消收藏！"), QStringLiteral("您没有收藏试题！")}));
        QCOMPARE(m_window->practice()->nodeMap(), (QList<int>{0, 0, 4}));
        QCOMPARE(label("Label3"), QStringLiteral("收 藏 试 题"));
    }

    void wrongQuestionListComesFirst() {
        m_bank->exec(QStringLiteral("update question set ct='1' where id in (1, 3, 4)"));
        // In the list: 反选 on an unticked list ticks all; untick the middle row; delete.
        QStringList rows;
        // The click does not return until accept closes the list, so the timer's lambda acts on
        // the open list and rows is complete when the click returns.
        QTimer::singleShot(200, this, [&] {
            QTableWidget* list = m_list->list();
            for (int r = 0; r < list->rowCount(); ++r)
                rows << list->item(r, 1)->text();
            m_list->invert();
            // Untick row 1, question 3, so removeTicked clears questions 1 and 4 and one row is
            // left.
            list->item(1, 0)->setCheckState(Qt::Unchecked);
            m_list->removeTicked();
            rows << QString::number(list->rowCount());
            m_list->accept();
        });
        m_window->button(QStringLiteral("NewImage20"))->click();
        QCOMPARE(rows, (QStringList{"第一题链接", "第三题", "第四题", "1"}));
        QTRY_COMPARE(m_window->practice()->pagesBuilt(), 2);
        QCOMPARE(label("Label3"), QStringLiteral("错 题 题 库"));
        // Only chapter 3 still has a wrong question, and question 3 is now numbered 1.
        QCOMPARE(m_window->practice()->nodeMap(), (QList<int>{0, 0, 3}));
        QVERIFY(js("document.body.innerText").contains(QStringLiteral("1. 第三题")));

        // 全选 and 删除 empty the bank; closing the list then says so.
        QTimer::singleShot(200, this, [&] {
            // After all rows are deleted, accept finds the list empty: one message, and no wrong
            // marks left in the bank.
            m_list->selectAll();
            m_list->removeTicked();
            rows << QString::number(m_list->list()->rowCount());
            m_list->accept();
        });
        m_window->button(QStringLiteral("NewImage20"))->click();
        QCOMPARE(rows.last(), QStringLiteral("0"));
        QCOMPARE(m_prompts->texts(), QStringList{QStringLiteral("您没有错题！")});
        QCOMPARE(m_bank->integer(QStringLiteral("select count(*) from question where ct='1'")), 0);
    }

    void textSizeSteps_data() {
        QTest::addColumn<int>("start");          // counter before the presses
        QTest::addColumn<QString>("presses");    // + larger, - smaller
        QTest::addColumn<QStringList>("sizes");  // body font size after each press
        QTest::addColumn<int>("messages");
        // From 2, two larger presses give 17px and 18px, and three smaller presses give 15px, 14px
        // and 13px. The size depends on the direction as well as the counter: level 3 shows 17px
        // going up but 15px going down.
        QTest::newRow("from 2") << 2 << "++---"
                                << QStringList{"17px", "18px", "15px", "14px", "13px"} << 0;
        // The second smaller press goes below the floor: the size stays at 13px, one message
        // appears, and the counter ends at 0.
        QTest::newRow("down to the floor") << 2 << "--" << QStringList{"13px", "13px"} << 1;
        // From 11, each larger press shows the too-large message and keeps 25px. The smaller press
        // after them still shows 25px, and the counter ends at 13.
        QTest::newRow("past the ceiling")
            << 11 << "+++-" << QStringList{"25px", "25px", "25px", "25px"} << 3;
    }
    void textSizeSteps() {
        QFETCH(int, start);
        QFETCH(QString, presses);
        QFETCH(QStringList, sizes);
        QFETCH(int, messages);
        // The activation step leaves the counter at 2; larger presses bring it to `start`.
        QCOMPARE(m_window->practice()->textSizeCounter(), 2);
        for (int i = 2; i < start; ++i)
            m_window->button(QStringLiteral("NewImage14"))->click();
        QCOMPARE(m_window->practice()->textSizeCounter(), start);
        // Clears the messages so that only the ones from these presses are counted.
        m_prompts->clear();
        QStringList seen;
        for (const QChar press : presses) {
            m_window
                ->button(press == '+' ? QStringLiteral("NewImage14") : QStringLiteral("NewImage15"))
                ->click();
            // Each press changes the body's inline font size without rebuilding the page.
            seen << js("document.body.style.fontSize");
            QVERIFY(m_window->practice()->pageReady());
        }
        QCOMPARE(seen, sizes);
        QCOMPARE(m_prompts->texts().size(), messages);
        if (start == 11) {
            QCOMPARE(m_prompts->texts(), QStringList(3, QStringLiteral("不能将字体设置过大！")));
            QCOMPARE(m_window->practice()->textSizeCounter(), 13);
        } else if (messages) {
            QCOMPARE(m_prompts->texts(), QStringList{QStringLiteral("不能将字体设置过小！")});
            QCOMPARE(m_window->practice()->textSizeCounter(), 0);
        }
        // A rebuilt page has its default size again; the counter stays.
        const int counter = m_window->practice()->textSizeCounter();
        // treeClick rebuilds the current chapter. The new body has no inline font size, while the
        // counter keeps its value.
        m_window->practice()->treeClick();
        QTRY_COMPARE(m_window->practice()->pagesBuilt(), 2);
        QCOMPARE(js("document.body.style.fontSize"), QString());
        QCOMPARE(m_window->practice()->textSizeCounter(), counter);
    }

    void showAllStopsAtTenThousand() {
        // Three questions with the ids 9999, 10000 and 10001.
        m_bank->exec(QStringLiteral(
            "update opinion set questionid = questionid + 9998 where questionid <= 3"));
        // Questions 1-3 and their opinion rows move to ids 9999-10001, so the show-all cut-off at
        // 10000 falls between them.
        m_bank->exec(QStringLiteral("update question set id = id + 9998 where id <= 3"));
        m_window->practice()->treeClick();
        QTRY_COMPARE(m_window->practice()->pagesBuilt(), 2);
        const auto captions = [&] {
            return js(
                "['xs9999','xs10000','xs10001'].map(i=>document.getElementById(i).value).join()");
        };
        m_window->button(QStringLiteral("NewImage10"))->click();
        // Ids 9999 and 10000 switch to 隐藏答案 and their notes are shown. 10001 is past the limit and
        // keeps 显示答案. NewImage10 and NewImage16 swap visibility.
        QCOMPARE(captions(), QStringLiteral("隐藏答案,隐藏答案,显示答案"));
        QCOMPARE(js("getComputedStyle(document.getElementById('ansnote10000')).display"),
                 QStringLiteral("block"));
        QVERIFY(m_window->button(QStringLiteral("NewImage16"))->isVisible());
        QVERIFY(!m_window->button(QStringLiteral("NewImage10"))->isVisible());
        m_window->button(QStringLiteral("NewImage16"))->click();
        QCOMPARE(captions(), QStringLiteral("显示答案,显示答案,显示答案"));
        QVERIFY(m_window->button(QStringLiteral("NewImage10"))->isVisible());
        // A new page puts the pair back to 显示答案.
        m_window->button(QStringLiteral("NewImage10"))->click();
        m_window->practice()->treeClick();
        QTRY_COMPARE(m_window->practice()->pagesBuilt(), 3);
        QVERIFY(m_window->button(QStringLiteral("NewImage10"))->isVisible());
        QCOMPARE(captions(), QStringLiteral("显示答案,显示答案,显示答案"));
        QCOMPARE(m_window->practice()->page()->scriptErrors(), QStringList());
    }

    void maximiseRestoreAndFullScreen() {
        const int w = m_window->screen()->geometry().width();
        // Each title-bar button's x in the window, or -1 when the button is hidden.
        const auto places = [&] {
            QList<int> x;
            for (const char* name : {"NewImage9", "NewImage8", "NewImage19", "NewImage7"}) {
                PictureButton* b = m_window->button(QString::fromLatin1(name));
                x << (b->isVisibleTo(m_window.get()) ? b->x() : -1);
            }
            return x;
        };
        // At the normal width of 1007 the buttons sit at 911, 940 and 969, and 还原 is hidden.
        QCOMPARE(places(), (QList<int>{911, 940, -1, 969}));
        m_window->button(QStringLiteral("NewImage8"))->click();
        QTRY_VERIFY(m_window->isMaximized());
        // Maximised, they are placed 110, 75 and 47 pixels left of the screen's width. 最大化 is
        // hidden, with 还原 shown instead.
        QCOMPARE(places(), (QList<int>{w - 110, -1, w - 75, w - 47}));
        m_window->button(QStringLiteral("NewImage19"))->click();
        QTRY_VERIFY(!m_window->isMaximized());
        QCOMPARE(places(), (QList<int>{911, 940, -1, 969}));

        // Full screen from a normal window maximises it; 退出 restores it.
        m_window->button(QStringLiteral("NewImage17"))->click();
        QTRY_VERIFY(m_window->isMaximized());
        QVERIFY(!m_window->practice()->tree()->isVisible());
        QVERIFY(m_window->button(QStringLiteral("NewImage18"))->isVisible());
        QVERIFY(!m_window->button(QStringLiteral("NewImage17"))->isVisible());
        m_window->button(QStringLiteral("NewImage18"))->click();
        QTRY_VERIFY(!m_window->isMaximized());
        QVERIFY(m_window->practice()->tree()->isVisible());

        // From a maximised window it stays maximised...
        m_window->toggleMaximized();
        QTRY_VERIFY(m_window->isMaximized());
        m_window->button(QStringLiteral("NewImage17"))->click();
        // The flag is set when full screen starts from a maximised window, and 退出 then keeps the
        // window maximised.
        QVERIFY(m_window->fullScreenFlag());
        m_window->button(QStringLiteral("NewImage18"))->click();
        QTest::qWait(100);
        QVERIFY(m_window->isMaximized());
        // ...unless a view switch came in between, which clears the flag.
        m_window->button(QStringLiteral("NewImage17"))->click();
        // The view switch clears the flag, so 退出 now brings back the normal size.
        m_window->button(QStringLiteral("gjst"))->click();
        QVERIFY(!m_window->fullScreenFlag());
        m_window->button(QStringLiteral("NewImage18"))->click();
        QTRY_VERIFY(!m_window->isMaximized());
    }

    // A view whose node at position 2 is no chapter builds no page and shows an empty one:
    // nothing of the previous view can be graded under the new view's name.
    void aViewWithoutAPageShowsNone() {
        // The only favourite sits in a second section: position 2 is that section.
        m_bank->exec(QStringLiteral(
            "insert into tree (id, parentid, code, nodename) values (5, 1, 2, '第二单元')"));
        m_bank->exec(QStringLiteral("update tree set parentid=5 where id=4"));
        m_bank->exec(QStringLiteral("update question set scbt='1' where id=4"));
        // The build count before the switch must be unchanged after it.
        const int built = m_window->practice()->pagesBuilt();
        m_window->button(QStringLiteral("NewImage1"))->click();
        QVERIFY(PageWait::idle(m_window.get()));
        QCOMPARE(label("Label3"), QStringLiteral("收 藏 试 题"));
        QCOMPARE(m_window->practice()->pagesBuilt(), built);
        // No chapter is current and the page is empty, so 提交试卷 shows nothing and marks no question
        // wrong.
        QVERIFY(m_window->practice()->currentChapterId() == 0);
        QCOMPARE(js("document.body.innerText.trim()"), QString());
        m_prompts->clear();
        m_window->button(QStringLiteral("NewImage12"))->click();  // 提交试卷: nothing to grade
        QVERIFY(m_prompts->shown().isEmpty());
        QCOMPARE(flag("ct", 1), QString());
    }

    void keysAndTitleBar() {
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // Return on a chapter opens it as a click does.
        m_window->practice()->tree()->setFocus();
        // First part, first section, second child: this is 第二章, chapter id 4.
        m_window->practice()->tree()->setCurrentItem(
            m_window->practice()->tree()->topLevelItem(0)->child(0)->child(1));
        const int built = m_window->practice()->pagesBuilt();
        QTest::keyClick(m_window->practice()->tree(), Qt::Key_Return);
        QTRY_COMPARE(m_window->practice()->pagesBuilt(), built + 1);
        QCOMPARE(m_window->practice()->currentChapterId(), 4);

        // Esc leaves full screen.
        m_window->button(QStringLiteral("NewImage17"))->click();
        QVERIFY(m_window->inFullScreen());
        // Full screen began from a normal window, so Escape also ends the maximised state.
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QVERIFY(!m_window->inFullScreen());
        QVERIFY(m_window->practice()->tree()->isVisible());
        QTRY_VERIFY(!m_window->isMaximized());

        // Maximised, the logo moves right by what the window grew.
        const int before = m_window->width();
        m_window->toggleMaximized();
        QTRY_VERIFY(m_window->isMaximized());
        auto* logo = m_window->findChild<QLabel*>(QStringLiteral("logo"));
        QVERIFY(logo);
        // The logo's x equals what the window grew, less 10. For example, a gain of 500 pixels
        // puts it at x 490.
        QTRY_COMPARE(logo->x(), m_window->width() - before - 10);

        // The title text is part of the bar: the mouse goes through it to the bar.
        QVERIFY(m_window->findChild<QLabel*>(QStringLiteral("Label4"))
                    ->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void exitAsksFirst() {
        // NewImage7 first asks for confirmation, in one message under the caption 提示.
        m_window->button(QStringLiteral("NewImage7"))->click();
        QCOMPARE(m_prompts->shown().size(), 1);
        QCOMPARE(m_prompts->shown().first().caption, QStringLiteral("提示"));
        QCOMPARE(m_prompts->shown().first().text, QStringLiteral("确定退出系统？"));
        QVERIFY(m_window->isVisible());  // Cancel leaves everything as it was
        QVERIFY(m_bank->isOpen());
    }

private:
    // Owns one test's program folder; init replaces it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Bank> m_bank;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<MainWindow> m_window;
    // A plain member, handed by reference to the FeedbackWindow made in each init, so it outlives
    // each of them.
    PlannedSender m_sender;
    std::unique_ptr<FeedbackWindow> m_feedback;
    std::unique_ptr<WrongQuestionList> m_list;
};

// Starts the tests through the GUI main macro from GuiTestMain.h.
MINGTU_GUI_TEST_MAIN(TestMainWindowCommands)
#include "test_main_window_commands.moc"
