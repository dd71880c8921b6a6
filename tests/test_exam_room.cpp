#include "GuiTestMain.h"
#include "PageWait.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "bank/Bank.h"
#include "bank/BankError.h"
#include "core/ProgramFolder.h"
#include "examroom/AnswerGrid.h"
#include "examroom/ConfirmScreen.h"
#include "examroom/ExamPaper.h"
#include "examroom/ExamParameters.h"
#include "examroom/ExamRoomWindow.h"
#include "examroom/LoginScreen.h"
#include "examroom/ParameterWindow.h"
#include "ui/BrowserPage.h"
#include "ui/PictureButton.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWebEngineView>

namespace {
// The paper drawn from this bank with the counts 3, 2, 1, 1 is always:
// 1-3 single choice (questions 1-3), 4-5 multiple choice (questions 5, 6), 6.1-6.2 a case
// (questions 7, 8), 7 a matching group (questions 9-11).
const char* const kBank = R"(
counts: 3 2 1 1
[part] 篇
[section] 单元
[chapter] 章
[group 3]
q: 单一
pic: pic/one.png
A: 甲
B: 乙
C: 丙
answer: A
q: 单二
A: 甲
B: 乙
C: 丙
answer: B
q: 单三
A: 甲
B: 乙
C: 丙
answer: C
[group 6]
q: 多一
A: 甲
B: 乙
C: 丙
D: 丁
answer: AB
q: 多二
A: 甲
B: 乙
C: 丙
D: 丁
answer: BD
q: 多三
A: 甲
B: 乙
C: 丙
D: 丁
answer: AC
[group 10]
text: 病例
q: 病问一
A: 甲
B: 乙
answer: A
q: 病问二
A: 甲
B: 乙
answer: B
[group 11 opnum=3]
text: 共用
q: 配一
answer: C
q: 配二
answer: A
q: 配三
answer: A
)";
}  // namespace

class TestExamRoom : public QObject {
    Q_OBJECT
private:
    QString js(const QString& script) { return PageWait::run(m_room->page(), script).toString(); }
    QString tjda(const QString& tid) {
        QSqlQuery q = m_bank->exec(QStringLiteral("select tjda from sj where tid=?"), {tid});
        return q.next() ? Bank::text(q, 0) : QStringLiteral("<none>");
    }
    QString lx(int id) {
        QSqlQuery q = m_bank->exec(QStringLiteral("select lx from question where id=?"), {id});
        return q.next() ? Bank::text(q, 0) : QStringLiteral("<none>");
    }
    QString cellColour(const QString& name) {
        QPushButton* cell = m_room->cell(name);
        return cell ? cell->styleSheet()
                          .section(QStringLiteral("background: "), 1)
                          .section(';', 0, 0)
                    : QString();
    }
    // Clicks with the mouse, as the candidate does, the middle of what `rect` (a script
    // yielding a rectangle of the page) finds, and waits until the room has heard of the
    // change.
    void clickRect(const QString& rect) {
        QSignalSpy changes(m_room->page(), &BrowserPage::inputsChanged);
        const QStringList xy =
            js(QStringLiteral("(function(){var r=(%1);return Math.round(r.left+r.width/2)+','+"
                              "Math.round(r.top+r.height/2);})()")
                   .arg(rect))
                .split(',');
        QVERIFY(xy.size() == 2);
        QWidget* target = m_room->page()->view()->focusProxy();
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(xy[0].toInt(), xy[1].toInt()));
        QTRY_COMPARE(changes.size(), 1);
    }
    // An input's box.
    void click(const QString& id) {
        clickRect(QStringLiteral("(function(){var e=document.getElementById('%1');"
                                 "e.scrollIntoView();return e.getBoundingClientRect();})()")
                      .arg(id));
    }
    // The text of an option ("B:乙"), as the candidate may click instead of its box.
    void clickText(const QString& id) {
        clickRect(QStringLiteral("(function(){var e=document.getElementById('%1');"
                                 "e.scrollIntoView();var t=document.createRange();"
                                 "t.selectNodeContents(e.nextSibling);"
                                 "return t.getBoundingClientRect();})()")
                      .arg(id));
    }
    // Chooses a drop-down's letter from the keyboard, as the candidate may.
    void choose(const QString& id, char letter) {
        QSignalSpy changes(m_room->page(), &BrowserPage::inputsChanged);
        js(QStringLiteral("document.getElementById('%1').focus()").arg(id));
        QWidget* target = m_room->page()->view()->focusProxy();
        QVERIFY(target);
        QTest::keyClick(target, letter);
        QTRY_COMPARE(changes.size(), 1);
    }
    void key(char letter) {
        QWidget* target = m_room->focusWidget() ? m_room->focusWidget() : m_room.get();
        QTest::keyClick(target, letter);
    }
    QString text() { return js(QStringLiteral("document.body.innerText")); }
    std::unique_ptr<ExamRoomWindow> openRoom(ExamRoomWindow::Settings settings = {}) {
        settings.seed = 11;
        settings.drawingPauseMs = 0;
        auto room = std::make_unique<ExamRoomWindow>(*m_bank, *m_prompts, settings);
        room->show();
        return room;
    }

private slots:
    void init() {
        m_dir.reset(new QTemporaryDir);
        ProgramFolder::setRoot(TestSupport::makeProgramFolder(*m_dir, QString::fromUtf8(kBank)));
        m_bank.reset(new Bank);
        m_bank->open(m_dir->filePath(QStringLiteral("Data/med.mdb")));
        m_prompts.reset(new ScriptedPrompts);
    }
    void cleanup() {
        m_room.reset();
        m_bank.reset();
    }

    void cellNamesAndGrid() {
        QCOMPARE(ExamPaper::cellName("12"), QStringLiteral("a12"));
        QCOMPARE(ExamPaper::cellName("12.1"), QStringLiteral("a12f1"));
        QCOMPARE(ExamPaper::cellName("12.10"), QStringLiteral("a12f10"));
        // Five single-choice cells although the pool drew fewer; six to a row, rows 30 apart.
        const QList<AnswerGrid::Item> items = AnswerGrid::layout({7, 0, 1, 0}, {"8.1", "8.2"});
        QCOMPARE(items.at(0).caption, QStringLiteral("单项选择题:"));
        QCOMPARE(items.at(0).place, QRect(30, 65, 200, 23));
        QCOMPARE(items.at(1).place, QRect(10, 85, 28, 23));
        QCOMPARE(items.at(6).place, QRect(185, 85, 28, 23));
        QCOMPARE(items.at(7).name, QStringLiteral("a7"));
        QCOMPARE(items.at(7).place, QRect(10, 115, 28, 23));
        QCOMPARE(items.at(8).caption, QStringLiteral("阅读案例分析题:"));
        QCOMPARE(items.at(8).place, QRect(30, 145, 200, 23));
        QCOMPARE(items.at(9).name, QStringLiteral("a8f1"));
        QCOMPARE(items.at(9).place,
                 QRect(10, 165, 30, 23));  // every section starts its own column count
    }

    void parametersWindow() {
        ParameterWindow window(*m_bank, *m_prompts);
        window.show();
        QCOMPARE(window.field(0)->text(), QStringLiteral("3"));
        window.field(1)->setText(QStringLiteral("51"));
        window.store();
        QCOMPARE(m_prompts->texts(), QStringList{QStringLiteral("请仔细看下边的温馨提示，谢谢！")});
        QCOMPARE(window.field(1)->text(), QStringLiteral("2"));  // reloaded
        // Tab goes on to the next field; Ctrl+A selects; only digits are typed.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.field(0)->setFocus();
        QTest::keyClick(window.field(0), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window.field(1));
        QTest::keyClick(window.field(1), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(window.field(1)->selectedText(), QStringLiteral("2"));
        // Only digits reach a field.
        window.field(2)->clear();
        window.field(2)->setFocus();
        QTest::keyClicks(window.field(2), QStringLiteral("a1-2"));
        QCOMPARE(window.field(2)->text(), QStringLiteral("12"));
        window.field(2)->setText(QStringLiteral("x"));
        window.store();
        QCOMPARE(m_prompts->errors(),
                 QStringList{QStringLiteral("'x' is not a valid integer value")});
        QVERIFY(!window.proceed());
        window.close();
    }

    void aWholeExam() {
        m_room = openRoom();
        QTRY_VERIFY(m_room->paperReady());
        QCOMPARE(m_room->windowTitle(), QStringLiteral("人机对话"));
        QCOMPARE(m_prompts->shown().at(0).caption, QStringLiteral("试卷描述"));
        QCOMPARE(m_prompts->shown().at(0).text,
                 QStringLiteral("第一部分单选题，第二部分是多选题，第三部分是阅读案例分析题，第四部"
                                "分是配伍选择题"));
        QCOMPARE(m_prompts->shown().at(1).caption, QStringLiteral("提示"));
        QCOMPARE(m_prompts->shown().at(1).text,
                 QStringLiteral("单选题：每个题有一个正确答案，请选择一个正确答案"));
        QCOMPARE(m_room->currentTid(), QStringLiteral("1"));
        QCOMPARE(m_room->totalText(), QStringLiteral("/8"));
        QCOMPARE(m_room->answeredText(), QStringLiteral("0"));
        QCOMPARE(cellColour("a1"), QStringLiteral("#ff0000"));
        QCOMPARE(m_room->cellNames(),
                 (QStringList{"a1", "a2", "a3", "a4", "a5", "a6f1", "a6f2", "a7"}));
        QVERIFY(text().contains(QStringLiteral("如图所示")) ||
                js("document.images.length") == QLatin1String("1"));
        m_prompts->clear();

        // Letter keys: c ticks option C of a single-choice entry and moves the focus; i does
        // nothing.
        m_room->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_room.get()));
        m_room->findChild<QWebEngineView*>(QStringLiteral("WebBrowser1"))->setFocus();
        key('i');
        QCOMPARE(js("document.querySelectorAll('input:checked').length"), QStringLiteral("0"));
        key('c');
        QTRY_COMPARE(js("document.getElementById('3').checked"), QStringLiteral("true"));
        QCOMPARE(m_room->focusWidget(), m_room->nextButton());

        // 上一题 on the first entry keeps it, its answer stored and restored.
        m_room->move(ExamRoomWindow::Target::Previous);
        QVERIFY(PageWait::idle(m_room.get()));
        QCOMPARE(m_room->currentTid(), QStringLiteral("1"));
        QCOMPARE(tjda("1"), QStringLiteral("C"));
        QCOMPARE(js("document.getElementById('3').checked"), QStringLiteral("true"));

        m_room->move(ExamRoomWindow::Target::Next);
        QVERIFY(PageWait::idle(m_room.get()));
        QCOMPARE(m_room->currentTid(), QStringLiteral("2"));
        QCOMPARE(m_room->answeredText(), QStringLiteral("2"));  // A + 1
        QCOMPARE(cellColour("a1"), QStringLiteral("#0000ff"));
        QVERIFY(!text().contains(QStringLiteral("如图所示")));
        click("4");  // A of question 2
        m_room->move(ExamRoomWindow::Target::Next);
        QVERIFY(PageWait::idle(m_room.get()));
        QCOMPARE(m_room->currentTid(), QStringLiteral("3"));

        // Leaving the single-choice section with entry 3 unanswered is refused.
        m_room->move(ExamRoomWindow::Target::Next);
        QVERIFY(PageWait::idle(m_room.get()));
        QCOMPARE(m_prompts->texts(),
                 QStringList{QStringLiteral("请答完您所答的题型，才允许做您选择的题型")});
        QCOMPARE(m_room->currentTid(), QStringLiteral("3"));
        click("9");  // C of question 3
        m_room->move(ExamRoomWindow::Target::Next);
        QVERIFY(PageWait::idle(m_room.get()));
        QCOMPARE(m_room->currentTid(), QStringLiteral("4"));
        QCOMPARE(m_prompts->texts().last(), QStringLiteral("多项选择题，里边有多个正确答案"));

        // D then B stores BD (option order); key c on a multiple-choice entry only moves the focus.
        m_room->findChild<QWebEngineView*>(QStringLiteral("WebBrowser1"))->setFocus();
        key('c');
        QCOMPARE(js("document.querySelectorAll('input:checked').length"), QStringLiteral("0"));
        click("17");  // D of question 5 (options 14-17)
        click("15");  // B
        m_room->move(ExamRoomWindow::Target::Next);
        QVERIFY(PageWait::idle(m_room.get()));
        QCOMPARE(tjda("4"), QStringLiteral("BD"));
        // Back, clear both: BD stays stored, the cell shows left unanswered.
        m_room->move(ExamRoomWindow::Target::Previous);
        QVERIFY(PageWait::idle(m_room.get()));
        QCOMPARE(js("document.querySelectorAll('input:checked').length"), QStringLiteral("2"));
        click("15");
        click("17");
        m_room->move(ExamRoomWindow::Target::Next);
        QVERIFY(PageWait::idle(m_room.get()));
        QCOMPARE(tjda("4"), QStringLiteral("BD"));
        QVERIFY(cellColour("a4") != QStringLiteral("#0000ff") &&
                cellColour("a4") != QStringLiteral("#ff0000"));

        // A grid jump inside the section is allowed, answered or not, and shows no picture.
        m_room->gridClick(QStringLiteral("4"));
        QVERIFY(PageWait::idle(m_room.get()));
        QCOMPARE(m_room->currentTid(), QStringLiteral("4"));
        m_room->gridClick(QStringLiteral("5"));
        QVERIFY(PageWait::idle(m_room.get()));
        click("18");  // A of question 6 (options 18-21)
        click("20");  // C
        const int shown = m_prompts->texts().size();
        m_room->gridClick(QStringLiteral("1"));  // back into a finished, started section: no notice
        QVERIFY(PageWait::idle(m_room.get()));
        QCOMPARE(m_room->currentTid(), QStringLiteral("1"));
        QCOMPARE(m_prompts->texts().size(), shown);
        QVERIFY(!text().contains(QStringLiteral("如图所示")));

        // The matching group: C, none, A stores AC and each choice in its question.
        m_room->gridClick(QStringLiteral("7"));
        QVERIFY(PageWait::idle(m_room.get()));
        QCOMPARE(m_prompts->texts().last(), QStringLiteral("配伍选择题，请选择正确答案"));
        QCOMPARE(m_room->currentTid(), QStringLiteral("7"));
        QCOMPARE(js("Array.from(document.getElementById('9').options).map(o=>o.value).join()"),
                 QStringLiteral("daan,A,B,C"));
        choose(QStringLiteral("9"), 'c');
        choose(QStringLiteral("11"), 'a');
        m_room->move(ExamRoomWindow::Target::Next);  // the last entry stays
        QVERIFY(PageWait::idle(m_room.get()));
        QCOMPARE(m_room->currentTid(), QStringLiteral("7"));
        QCOMPARE(tjda("7"), QStringLiteral("AC"));
        QCOMPARE(QStringList({lx(9), lx(10), lx(11)}), (QStringList{"C", "", "A"}));
        QCOMPARE(PageWait::value(m_room->page(), QStringLiteral("9")), QStringLiteral("C"));

        // Hand-in: 1 (C for A) and 2 (A for B) wrong, 3 right; 4 (BD) and 5 (AC) right; the case
        // unanswered; the matching group 2 of 3 right.
        QVERIFY(m_room->statisticsButton()->isHidden());
        m_room->handIn();
        QVERIFY(PageWait::idle(m_room.get()));
        QVERIFY2(m_room->handedIn(), qPrintable(m_prompts->texts().join(" | ")));
        // The study record holds the paper, per section, and the room offers its statistics.
        QCOMPARE(m_bank->integer(QStringLiteral("select count(*) from study_exam")), 1);
        QCOMPARE(m_bank->integer(QStringLiteral("select minutes_used from study_exam")),
                 90 - m_room->minutesLeft());
        QSqlQuery sections = m_bank->exec(QStringLiteral(
            "select group_concat(section || ':' || questions || ':' || right_answers)"
            " from (select * from study_exam_section order by rowid)"));
        QVERIFY(sections.next());
        QCOMPARE(Bank::text(sections, 0), QStringLiteral("a1:3:1,a2:2:2,a3:2:0,a4:3:2"));
        QVERIFY(!m_room->statisticsButton()->isHidden());
        const QString result = text();
        QVERIFY2(result.contains(QStringLiteral("批 阅 试 卷 结 果")), qPrintable(result));
        QVERIFY(result.contains(QStringLiteral("单项选择题\t3\t1\t3\t1\t33%")));
        QVERIFY(result.contains(QStringLiteral("多项选择题\t2\t2\t2\t2\t100%")));
        QVERIFY(result.contains(QStringLiteral("案例分析题\t2\t0\t2\t0\t0%")));
        QVERIFY(result.contains(QStringLiteral("配伍选择题\t3\t2\t3\t2\t67%")));
        QVERIFY(result.contains(QStringLiteral("10\t5\t10\t5\t50%")));
        QCOMPARE(cellColour("a1"), QStringLiteral("red"));
        QCOMPARE(cellColour("a3"), QStringLiteral("blue"));
        QCOMPARE(cellColour("a6f1"), QStringLiteral("red"));
        QCOMPARE(cellColour("a7"), QStringLiteral("red"));

        m_prompts->clear();
        m_room->move(ExamRoomWindow::Target::Next);
        QVERIFY(PageWait::idle(m_room.get()));
        m_room->handIn();
        QVERIFY(PageWait::idle(m_room.get()));
        QCOMPARE(m_prompts->texts(),
                 (QStringList{QStringLiteral("您已经交卷，不能进行\"下一题\"的操作！"),
                              QStringLiteral("您已经交卷，不能重复交卷！")}));
        m_room->gridClick(QStringLiteral("5"));
        QVERIFY(PageWait::idle(m_room.get()));
        QVERIFY(text().contains(QStringLiteral("正确答案：AC")));
        QCOMPARE(cellColour("a5"), QStringLiteral("blue"));
    }

    // The keys a candidate uses in the room, and the window it takes.
    void keysAndWindow() {
        m_room = openRoom();
        QTRY_VERIFY(m_room->paperReady());
        const QScreen* screen = m_room->screen();
        QCOMPARE(m_room->frameGeometry(), screen->availableGeometry());
        m_room->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_room.get()));
        auto* view = m_room->findChild<QWebEngineView*>(QStringLiteral("WebBrowser1"));

        // Esc ends nothing: the exam goes on.
        view->setFocus();
        QTest::keyClick(m_room.get(), Qt::Key_Escape);
        QTest::keyClick(view->focusProxy() ? view->focusProxy() : view, Qt::Key_Escape);
        QVERIFY(m_room->isVisible());
        QVERIFY(!m_room->handedIn());

        // b, then Enter on 下一题: B stored for entry 1, entry 2 on display.
        view->setFocus();
        key('b');
        QTRY_COMPARE(m_room->focusWidget(), m_room->nextButton());
        QTest::keyClick(m_room->nextButton(), Qt::Key_Return);
        QVERIFY(PageWait::idle(m_room.get()));
        QCOMPARE(tjda("1"), QStringLiteral("B"));
        QCOMPARE(m_room->currentTid(), QStringLiteral("2"));

        // A letter pressed while a move loads its page answers the entry then on display.
        view->setFocus();
        QTimer::singleShot(0, this, [this] { key('c'); });
        m_room->move(ExamRoomWindow::Target::Next);
        QVERIFY(PageWait::idle(m_room.get()));
        QCOMPARE(m_room->currentTid(), QStringLiteral("3"));
        QTRY_COMPARE(js("document.getElementById('9').checked"), QStringLiteral("true"));

        // The paper counts as handed in only once it is graded.
        m_bank->exec(QStringLiteral("alter table question rename to question_away"));
        m_room->handIn();
        QVERIFY(PageWait::idle(m_room.get()));
        QVERIFY(PageWait::idle(m_room.get()));
        QCOMPARE(m_prompts->errors().size(), 1);
        QVERIFY(!m_room->handedIn());
        m_bank->exec(QStringLiteral("alter table question_away rename to question"));
        m_prompts->clear();
        m_room->handIn();
        QVERIFY(PageWait::idle(m_room.get()));
        QVERIFY(m_room->handedIn());
        QVERIFY(m_prompts->texts().isEmpty());  // not "您已经交卷，不能重复交卷！"
        // Only the graded hand-in is in the study record.
        QCOMPARE(m_bank->integer(QStringLiteral("select count(*) from study_exam")), 1);
    }

    // The room without a mouse. Tab reaches every cell, in paper order between the page and
    // the buttons below; the arrows move by cell and by row and stop at the edges; Enter and
    // the space bar open a cell's entry under the section guard; a key that comes while an
    // input is under way takes its turn behind it.
    void keyboard() {
        m_room = openRoom();
        QTRY_VERIFY(m_room->paperReady());
        m_room->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_room.get()));
        const auto focused = [] {
            QWidget* w = QApplication::focusWidget();
            if (auto* b = qobject_cast<PictureButton*>(w))
                return b->caption();
            return w ? w->objectName() : QString();
        };

        m_room->cell(QStringLiteral("a1"))->setFocus();
        QStringList order{focused()};
        for (int i = 0; i < 11; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << focused();
        }
        QCOMPARE(order, (QStringList{"a1", "a2", "a3", "a4", "a5", "a6f1", "a6f2", "a7", "上一题",
                                     "下一题", "计算器", "交 卷"}));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), m_room->page()->view()->focusProxy());

        // Rows: a1 a2 a3 | a4 a5 | a6f1 a6f2 | a7, each section on rows of its own.
        const struct {
            const char* from;
            Qt::Key key;
            const char* to;
        } moves[] = {
            {"a1", Qt::Key_Right, "a2"},  {"a3", Qt::Key_Right, "a4"}, {"a4", Qt::Key_Left, "a3"},
            {"a1", Qt::Key_Left, "a1"},   {"a7", Qt::Key_Right, "a7"}, {"a2", Qt::Key_Down, "a5"},
            {"a3", Qt::Key_Down, "a5"},   {"a1", Qt::Key_Down, "a4"},  {"a5", Qt::Key_Down, "a6f2"},
            {"a6f1", Qt::Key_Down, "a7"}, {"a7", Qt::Key_Down, "a7"},  {"a6f2", Qt::Key_Up, "a5"},
            {"a4", Qt::Key_Up, "a1"},     {"a2", Qt::Key_Up, "a2"},
        };
        for (const auto& move : moves) {
            m_room->cell(QLatin1String(move.from))->setFocus();
            QTest::keyClick(QApplication::focusWidget(), move.key);
            QVERIFY2(focused() == QLatin1String(move.to),
                     qPrintable(
                         QStringLiteral("%1 %2: %3").arg(move.from).arg(move.key).arg(focused())));
        }

        // Enter and the space bar open the entry, as a click does, and the focus stays.
        m_room->cell(QStringLiteral("a2"))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(PageWait::idle(m_room.get()));
        QCOMPARE(m_room->currentTid(), QStringLiteral("2"));
        QCOMPARE(focused(), QStringLiteral("a2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(PageWait::idle(m_room.get()));
        QCOMPARE(m_room->currentTid(), QStringLiteral("3"));
        m_prompts->clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(PageWait::idle(m_room.get()));
        QCOMPARE(m_prompts->texts(),
                 QStringList{QStringLiteral("请答完您所答的题型，才允许做您选择的题型")});
        QCOMPARE(m_room->currentTid(), QStringLiteral("3"));

        // While 上一题 is under way, b and then Enter on a focused cell: b answers the entry
        // the move brings and takes the focus to 下一题, which the Enter then presses.
        m_room->cell(QStringLiteral("a1"))->setFocus();
        m_room->move(ExamRoomWindow::Target::Previous);
        QVERIFY(m_room->busy());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_B);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(PageWait::idle(m_room.get()));
        QCOMPARE(tjda("2"), QStringLiteral("B"));
        QCOMPARE(m_room->currentTid(), QStringLiteral("3"));
        QCOMPARE(QApplication::focusWidget(), m_room->nextButton());
        // And c then Tab: the Tab goes on from 下一题.
        m_room->cell(QStringLiteral("a1"))->setFocus();
        m_room->move(ExamRoomWindow::Target::Previous);
        QVERIFY(m_room->busy());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(PageWait::idle(m_room.get()));
        QCOMPARE(focused(), QStringLiteral("计算器"));
        QCOMPARE(m_room->currentTid(), QStringLiteral("2"));
    }

    // An option's text answers as its box does; the page's own script ticking a box answers
    // nothing, though the page shows the tick.
    void optionTextAnswers() {
        m_room = openRoom();
        QTRY_VERIFY(m_room->paperReady());
        js("document.getElementById('1').click()");  // A of question 1
        QCOMPARE(js("document.getElementById('1').checked"), QStringLiteral("true"));
        m_room->move(ExamRoomWindow::Target::Next);
        QVERIFY(PageWait::idle(m_room.get()));
        QCOMPARE(m_room->currentTid(), QStringLiteral("2"));
        QCOMPARE(tjda("1"), QString());

        m_room->move(ExamRoomWindow::Target::Previous);
        QVERIFY(PageWait::idle(m_room.get()));
        clickText("2");  // B of question 1
        QCOMPARE(js("document.getElementById('2').checked"), QStringLiteral("true"));
        m_room->move(ExamRoomWindow::Target::Next);
        QVERIFY(PageWait::idle(m_room.get()));
        QCOMPARE(tjda("1"), QStringLiteral("B"));

        clickText("6");  // C of question 2
        m_room->move(ExamRoomWindow::Target::Next);
        QVERIFY(PageWait::idle(m_room.get()));
        clickText("7");  // A of question 3
        m_room->move(ExamRoomWindow::Target::Next);
        QVERIFY(PageWait::idle(m_room.get()));
        QCOMPARE(tjda("2"), QStringLiteral("C"));
        QCOMPARE(tjda("3"), QStringLiteral("A"));

        // Check boxes: the texts of D and B, then of D again, store B.
        QCOMPARE(m_room->currentTid(), QStringLiteral("4"));
        clickText("17");
        clickText("15");
        clickText("17");
        m_room->move(ExamRoomWindow::Target::Next);
        QVERIFY(PageWait::idle(m_room.get()));
        QCOMPARE(tjda("4"), QStringLiteral("B"));
    }

    // 人机对话 → parameters → 进 入 → log-in → 登陆考场 → confirmation → 开始考试 → exam room;
    // closing the exam room returns to the main window with the entry screens gone.
    void entryChain() {
        Bank mainBank(QStringLiteral("main"));
        ScriptedPrompts prompts;
        MainWindow window(mainBank, prompts);
        LoginScreen login(&window);
        ConfirmScreen confirm(mainBank, prompts, &login);
        login.setConfirmScreen(&confirm);
        ParameterWindow parameters(mainBank, prompts, &window);
        window.setExamEntry(&parameters, &login);
        ExamRoomWindow::Settings settings;
        settings.seed = 3;
        settings.drawingPauseMs = 0;
        confirm.setRoomSettings(settings);
        window.show();
        QTRY_COMPARE(window.practice()->pagesBuilt(), 1);
        mainBank.exec(QStringLiteral("update ts set fg='2', txs='3' where rowid=1"));

        QStringList seen;
        bool roomClosed = false;
        connect(&confirm, &ConfirmScreen::roomOpened, this, [&](ExamRoomWindow* room) {
            connect(room, &ExamRoomWindow::paperShown, room, [&, room] {
                seen << QStringLiteral("room:%1").arg(room->totalText());
                QTimer::singleShot(0, room, [&, room] {
                    room->close();
                    roomClosed = true;
                });
            });
        });
        // Close the parameters window without 进 入 first: nothing else opens.
        QTimer::singleShot(100, &parameters, [&] { parameters.reject(); });
        window.button(QStringLiteral("rjdh"))->click();
        QVERIFY(!login.isVisible());
        QVERIFY(window.examEntryFlag());

        QTimer::singleShot(100, &parameters, [&] {
            seen << QStringLiteral("parameters");
            for (QPushButton* b : parameters.findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("进 入"))
                    b->click();
        });
        QTimer::singleShot(300, &login, [&] {
            seen << QStringLiteral("login");
            login.ticket()->clear();  // any text, even none, lets the candidate in
            login.loginButton()->click();
        });
        QTimer::singleShot(500, &confirm, [&] {
            seen << QStringLiteral("confirm");
            confirm.startButton()->click();
        });
        window.button(QStringLiteral("NewImage6"))->click();
        QVERIFY(roomClosed);
        QCOMPARE(seen, (QStringList{"parameters", "login", "confirm", "room:/7"}));
        QVERIFY(!login.isVisible());
        QVERIFY(!confirm.isVisible());
        QVERIFY(!window.examEntryFlag());
        QCOMPARE(ExamParameters::counts(mainBank)[0], 2);  // txs took fg at the start
    }

    void countdownStopsAtZero() {
        ExamRoomWindow::Settings fast;
        fast.minuteMs = 1;
        m_room = openRoom(fast);
        QTRY_COMPARE_WITH_TIMEOUT(m_room->minutes(), QStringLiteral("0"), 5000);
        QTest::qWait(50);
        QCOMPARE(m_room->minutes(), QStringLiteral("0"));
    }

    void anEmptyPaperCloses() {
        m_bank->exec(QStringLiteral("update ts set txs='0', fg='0'"));
        m_room = openRoom();
        QTRY_VERIFY(!m_room->isVisible());
        QCOMPARE(m_prompts->texts().last(), QStringLiteral("没有抽到试题，请检查参数设置！"));
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!(w->objectName() == QLatin1String("TForm7") && w->isVisible()));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Bank> m_bank;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<ExamRoomWindow> m_room;
};

MINGTU_GUI_TEST_MAIN(TestExamRoom)
#include "test_exam_room.moc"
