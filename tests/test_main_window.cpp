/*
 * Drives the whole main window against small question banks written into temporary program
 * folders. It checks the tree, the page builds, the error reports and the picture buttons. Each
 * test builds a MainWindowRig from a folder, which gives it the window, the bank and the
 * ScriptedPrompts that record the messages the window shows. Page builds are counted by pagesBuilt
 * and waited for with QTRY, while PageWait runs scripts in the page or waits for idle. Tree items
 * are found by the position stored in their UserRole data, which is also the index into nodeMap.
 */
#include "GuiTestMain.h"
#include "MainWindowRig.h"
#include "PageWait.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "bank/Bank.h"
#include "core/Clock.h"
#include "core/ProgramFolder.h"
#include "ui/BrowserPage.h"
#include "ui/PictureButton.h"
#include "ui/PictureCache.h"

#include <sqlite3.h>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {
// Positions: 0 甲篇, 1 甲一, 2 同名章 (id 3), 3 同名章 (id 4), 4 甲二, 5 乙篇.
const char* const kBank = R"(
subject: 测试科目 | ceshi
[part] 甲篇
[section] 甲一
[chapter] 同名章
[group 3]
q: 第一章的题
A: a
answer: A
[chapter] 同名章
[group 3]
q: 第二章的题
A: a
answer: A
[section] 甲二
[part] 乙篇
)";
}  // namespace

// The first chapter's stem keeps the page busy for ever once its picture fails.
const char* const kHungBank = R"(
subject: 测试科目 | ceshi
[part] 甲篇
[section] 甲一
[chapter] 卡住的章
[group 3]
q: 题干<img src="none.png" onerror="for(;;){}">
A: a
answer: A
[chapter] 好的章
[group 3]
q: 第二章的题
A: a
answer: A
)";

// Each slot makes its own temporary folder and rig. Only the picture cache, cleared in init, is
// shared between slots.
class TestMainWindow : public QObject {
    Q_OBJECT
private:
    // Returns a readable placeholder that names a missing label, so a comparison fails with a
    // message instead of using a null pointer.
    QString labelText(MainWindow& w, const char* name) {
        auto* label = w.findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
    }
    // Reads the rendered text of the practice page from the result of a script run through
    // PageWait.
    QString pageText(MainWindow& w) {
        return PageWait::run(w.practice()->page(), QStringLiteral("document.body.innerText"))
            .toString();
    }
    // Finds the item whose UserRole data equals the position and clicks the centre of its
    // rectangle on the viewport, as the candidate would. If two items stored the same position,
    // the last one found would win. Scrolling to the item first keeps its rectangle inside the
    // viewport, so the click lands on it.
    void clickPosition(MainWindow& w, int position) {
        QTreeWidgetItem* item = nullptr;
        for (QTreeWidgetItemIterator it(w.practice()->tree()); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toInt() == position)
                item = *it;
        QVERIFY(item);
        w.practice()->tree()->scrollToItem(item);
        const QRect rect = w.practice()->tree()->visualItemRect(item);
        QTest::mouseClick(w.practice()->tree()->viewport(), Qt::LeftButton, {}, rect.center());
    }

private slots:
    // Pictures loaded or failed in one test would otherwise still be cached in the next.
    void init() { PictureCache::clear(); }

    void startsOnTheFirstChapter() {
        QTemporaryDir dir;
        MainWindowRig rig(TestSupport::makeProgramFolder(dir, QString::fromUtf8(kBank)));
        MainWindow& w = *rig.window;
        ScriptedPrompts& prompts = rig.prompts;
        QCOMPARE(w.objectName(), QStringLiteral("TForm10"));
        QCOMPARE(labelText(w, "Label4"), QStringLiteral("明途题苑 中级职称  测试科目"));
        QCOMPARE(labelText(w, "statusPanel0"), QStringLiteral("试题量：2"));
        QCOMPARE(w.subjectKey(), QStringLiteral("ceshi"));

        // The clock is fixed only while the first page is built, so the status bar's date and time
        // text can be compared. Afterwards it is reset with an empty QDateTime.
        Clock::set(QDateTime(QDate(2026, 12, 12), QTime(8, 30, 5)));
        w.show();
        // Showing the window starts the first build, and QTRY polls until the count reaches one.
        QTRY_COMPARE(w.practice()->pagesBuilt(), 1);
        Clock::set(QDateTime());
        QCOMPARE(w.size(), QSize(1007, 551));
        QCOMPARE(labelText(w, "Label3"), QStringLiteral("习 题 集"));
        QCOMPARE(w.practice()->viewCaption(), QStringLiteral("习 题 集"));
        QCOMPARE(labelText(w, "statusPanel2"),
                 QStringLiteral("现在的日期和时间是： 2026-12-12 08:30:05"));
        // Only chapters map to their ids: parts and sections give 0. The two chapters named 同名章
        // sit at positions 2 and 3 and keep ids 3 and 4.
        QCOMPARE(w.practice()->nodeMap(), (QList<int>{0, 0, 3, 4, 0, 0}));
        // The two top-level items are the parts 甲篇 and 乙篇.
        QCOMPARE(w.practice()->tree()->topLevelItemCount(), 2);
        QCOMPARE(w.practice()->tree()->currentItem()->text(0), QStringLiteral("同名章"));
        QCOMPARE(w.practice()->currentChapterId(), 3);
        QVERIFY(w.practice()->pageReady());
        // Questions are numbered from 1 on each page.
        QVERIFY(pageText(w).contains(QStringLiteral("1. 第一章的题")));
        QVERIFY(w.practice()->tree()->isExpanded(w.practice()->tree()->model()->index(0, 0)));

        // Two chapters of one name are told apart by their position only.
        clickPosition(w, 3);
        // Clicking position 3 reaches chapter id 4, even though its text equals that of position
        // 2.
        QTRY_COMPARE(w.practice()->pagesBuilt(), 2);
        QCOMPARE(w.practice()->currentChapterId(), 4);
        QVERIFY(pageText(w).contains(QStringLiteral("1. 第二章的题")));

        // A section without chapters says so and changes nothing.
        clickPosition(w, 4);
        // Position 4 is the section 甲二, which has no chapters below it.
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("本章节无试题!")});
        QCOMPARE(w.practice()->pagesBuilt(), 2);
        QCOMPARE(w.practice()->currentChapterId(), 4);

        // A part without children builds nothing and says nothing.
        clickPosition(w, 5);
        // Position 5 is the part 乙篇. The prompt count staying at one shows that no second message
        // was added.
        QCOMPARE(prompts.texts().size(), 1);
        QCOMPARE(w.practice()->pagesBuilt(), 2);
        QVERIFY(w.practice()->pageReady());

        // 考试题库 goes back to the exercise set and its first chapter.
        w.button(QStringLiteral("gjst"))->click();
        // gjst makes a third build, back on chapter id 3, and both captions read 习 题 集 again.
        QTRY_COMPARE(w.practice()->pagesBuilt(), 3);
        QCOMPARE(w.practice()->currentChapterId(), 3);
        QCOMPARE(labelText(w, "Label3"), QStringLiteral("习 题 集"));
        QCOMPARE(labelText(w, "Panel6"), QStringLiteral("习 题 集"));
        QCOMPARE(prompts.errors(), QStringList());
        // Neither a message box error nor a page script error happened anywhere in this sequence.
        QCOMPARE(w.practice()->page()->scriptErrors(), QStringList());
    }

    // Clicks that arrive while a page is being built wait their turn: each is built in the
    // order it was made, and the page shows the last one.
    void clicksDuringABuildAreQueued() {
        QTemporaryDir dir;
        MainWindowRig rig(TestSupport::makeProgramFolder(dir, QString::fromUtf8(kBank)));
        MainWindow& w = *rig.window;
        w.show();
        QTRY_COMPARE(w.practice()->pagesBuilt(), 1);
        // The size level read here is checked again at the end through the root font size, so the
        // queued builds must not change it.
        QCOMPARE(w.practice()->page()->textSizeLevel(), 1);

        // Records the chapter id at each pageBuilt signal, in the order the builds finish.
        QList<int> built;
        connect(&w, &MainWindow::pageBuilt, this,
                [&] { built << w.practice()->currentChapterId(); });
        bool clickedDuringBuild = false;
        // On the first loadStarted, during the build for position 3, the handler queues clicks on
        // positions 2 and 3. The flag stops the builds that follow from queuing more clicks
        // without end.
        auto connection = connect(w.practice()->page(), &QWebEnginePage::loadStarted, this, [&] {
            if (clickedDuringBuild)
                return;
            clickedDuringBuild = true;
            clickPosition(w, 2);
            clickPosition(w, 3);
        });
        // Three builds follow the first: chapter 4 from this click, then 3 and 4 from the queued
        // clicks. pagesBuilt therefore reaches 4 and built reads 4, 3, 4.
        clickPosition(w, 3);
        QTRY_COMPARE(w.practice()->pagesBuilt(), 4);
        disconnect(connection);
        QVERIFY(clickedDuringBuild);
        // Reaching the count alone does not prove the queue is empty, so busy must clear as well.
        QTRY_VERIFY(!w.practice()->busy());
        QCOMPARE(built, (QList<int>{4, 3, 4}));
        QCOMPARE(w.practice()->currentChapterId(), 4);
        QVERIFY(pageText(w).contains(QStringLiteral("第二章的题")));
        QCOMPARE(PageWait::run(w.practice()->page(),
                               QStringLiteral("document.documentElement.style.fontSize"))
                     .toString(),
                 QStringLiteral("85%"));
        QCOMPARE(rig.prompts.texts(), QStringList());
    }

    // A page that stops answering is replaced, not waited on: the candidate is told, no
    // grading runs against it, and the next click in the tree builds a page as always.
    void aHungPageIsReplaced() {
        QTemporaryDir dir;
        MainWindowRig rig(TestSupport::makeProgramFolder(dir, QString::fromUtf8(kHungBank)));
        MainWindow& w = *rig.window;
        w.show();
        QTRY_COMPARE(w.practice()->pagesBuilt(), 1);
        QTest::qWait(300);  // the picture has failed; its handler never returns
        w.button(QStringLiteral("NewImage12"))->click();  // 提交试卷
        // The wait is bounded by four script time-outs. The hung page must be given up within that
        // time, with exactly one message whose text starts with the not-responding notice.
        QVERIFY(PageWait::idle(&w, 4 * BrowserPage::kScriptTimeoutMs));
        QCOMPARE(rig.prompts.texts().size(), 1);
        QVERIFY2(rig.prompts.texts().first().startsWith(QStringLiteral("试题页面长时间没有响应")),
                 qPrintable(rig.prompts.texts().first()));
        // No score row and no wrong-question mark are written, since no grading ran against the
        // replaced page.
        QCOMPARE(rig.bank.integer(QStringLiteral("select count(*) from fenshu")), 0);
        QCOMPARE(rig.bank.integer(QStringLiteral("select count(*) from question where ct='1'")), 0);
        // After the replacement no chapter is current.
        QVERIFY(w.practice()->currentChapterId() == 0);

        // In kHungBank, position 3 is the chapter 好的章, which builds normally.
        clickPosition(w, 3);
        QTRY_COMPARE(w.practice()->pagesBuilt(), 2);
        QVERIFY(pageText(w).contains(QStringLiteral("第二章的题")));
    }

    // A chapter the page cannot lay out shows what comes before the damage and says why.
    void aDamagedChapterSaysWhy() {
        QTemporaryDir dir;
        MainWindowRig rig(TestSupport::makeProgramFolder(dir, QString::fromUtf8(kBank)));
        // Every qtype code is made non-numeric, so layout fails at the first question. The page
        // shows nothing of the chapter, and one error names the bad value and its column.
        rig.bank.exec(QStringLiteral("update qtype set code='x'"));
        MainWindow& w = *rig.window;
        w.show();
        QTRY_COMPARE(w.practice()->pagesBuilt(), 1);
        // The error arrives after the build is counted, so QTRY waits for it.
        QTRY_COMPARE(rig.prompts.errors().size(), 1);
        QCOMPARE(
            rig.prompts.errors().first(),
            QStringLiteral("本章节只能显示到出错之前的试题。\n“x”不是有效的整数（qtype.code）"));
        QVERIFY(!pageText(w).contains(QStringLiteral("第一章的题")));
    }

    // With only a part and a section there is no chapter at position 2. Showing the window builds
    // nothing and shows no message, and the wait gives any late build time to appear.
    void treeOfFewerThanThreeNodesBuildsNoPage() {
        QTemporaryDir dir;
        MainWindowRig rig(
            TestSupport::makeProgramFolder(dir, QStringLiteral("[part] 唯一\n[section] 仅有\n")));
        MainWindow& w = *rig.window;
        ScriptedPrompts& prompts = rig.prompts;
        w.show();
        QTest::qWait(300);
        QCOMPARE(w.practice()->pagesBuilt(), 0);
        QCOMPARE(prompts.texts(), QStringList());
    }

    // The folder is set up by hand so the bank file can come from the sqlite3 shell. The test is
    // skipped when that shell is not installed.
    void aBankFromTheSqliteShellShowsItsTree() {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("Data"));
        QFile::copy(TestSupport::hostPagePath(), dir.filePath(QStringLiteral("ty.html")));
        TestSupport::copyPictures(dir.path());
        // Written the other way round than the program asks for it, to need the case-blind lookup.
        if (!TestSupport::makeShellBank(dir.filePath(QStringLiteral("Data/MED.MDB"))))
            QSKIP("sqlite3 shell not installed");
        MainWindowRig rig(dir.path());
        MainWindow& w = *rig.window;
        ScriptedPrompts& prompts = rig.prompts;
        // The subject name in the title is read from the shell-made bank.
        QCOMPARE(labelText(w, "Label4"), QStringLiteral("明途题苑 中级职称  Shell"));
        w.show();
        QTRY_COMPARE(w.practice()->pagesBuilt(), 1);
        // In the shell bank, position 2 is a chapter with id 12, which is opened first.
        QCOMPARE(w.practice()->nodeMap(), (QList<int>{0, 0, 12}));
        QCOMPARE(w.practice()->currentChapterId(), 12);
        QVERIFY(pageText(w).contains(QStringLiteral("1. Stem")));
        QCOMPARE(prompts.errors(), QStringList());
    }

    // Each row names one way the bank file is spoiled, and a text that the error message must
    // contain.
    void unusableBank_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing" << QStringLiteral("找不到题库文件");
        QTest::newRow("not a bank") << "jet" << QStringLiteral("不是题库文件");
        QTest::newRow("zero bytes") << "empty" << QStringLiteral("是空文件");
        QTest::newRow("a database of something else")
            << "foreign" << QStringLiteral("不是题库文件");
        QTest::newRow("no question table") << "no question" << QStringLiteral("缺少表 question");
        QTest::newRow("read-only") << "read-only" << QStringLiteral("是只读的");
        QTest::newRow("locked by another program")
            << "locked" << QStringLiteral("正被另一个程序使用");
    }
    void unusableBank() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("Data"));
        QFile::copy(TestSupport::hostPagePath(), dir.filePath(QStringLiteral("ty.html")));
        TestSupport::copyPictures(dir.path());
        const QString bankFile = dir.filePath(QStringLiteral("Data/med.mdb"));
        // Most kinds start from a good bank and then spoil it. foreign gets a database that holds
        // only an unrelated table, and missing gets no file at all.
        if (kind != QLatin1String("missing") && kind != QLatin1String("foreign"))
            TestSupport::writeBank(bankFile, QString::fromUtf8(kBank));
        QFile file(bankFile);
        sqlite3* holder = nullptr;
        if (kind == QLatin1String("jet")) {
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Replaces the bank with 25 bytes in a format that is not SQLite.
            file.write(QByteArray("Standard Jet DB\0\0 garbage", 25));
            file.close();
        } else if (kind == QLatin1String("empty")) {
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
        } else if (kind == QLatin1String("foreign")) {
            TestSupport::rawSql(bankFile, QStringLiteral("create table notes (x)"));
        } else if (kind == QLatin1String("no question")) {
            TestSupport::rawSql(bankFile, QStringLiteral("drop table question"));
        } else if (kind == QLatin1String("read-only")) {
            // Everyone may only read the file, so it cannot be opened for writing.
            QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        } else if (kind == QLatin1String("locked")) {
            // Another program in the middle of a long write.
            QVERIFY(sqlite3_open(bankFile.toUtf8().constData(), &holder) == SQLITE_OK);
            // A second connection holds an exclusive transaction until the cleanup at the end, so
            // the window meets the file locked for the whole test.
            QCOMPARE(sqlite3_exec(holder, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        MainWindowRig rig(dir.path());
        MainWindow& w = *rig.window;
        ScriptedPrompts& prompts = rig.prompts;
        // Creation says nothing and keeps the designed texts.
        QCOMPARE(labelText(w, "Label4"), QStringLiteral("明途题苑 中级职称"));
        QCOMPARE(labelText(w, "statusPanel0"), QStringLiteral("试题量：XXX"));
        // Creating the window reads no bank, so nothing is shown yet.
        QCOMPARE(prompts.shown().size(), 0);
        // The tree build then reports why in the general error box, once, naming the file.
        w.show();
        // The error appears only once show starts the tree build.
        QTRY_COMPARE(prompts.errors().size(), 1);
        const QString message = prompts.errors().first();
        QVERIFY2(message.contains(reason), qPrintable(message));
        QVERIFY2(message.contains(bankFile), qPrintable(message));
        // The extra wait shows the error is not repeated after it first appears.
        QTest::qWait(200);
        QCOMPARE(prompts.shown().size(), 1);
        QCOMPARE(w.practice()->tree()->topLevelItemCount(), 0);
        QCOMPARE(w.practice()->pagesBuilt(), 0);
        // The failed attempt does not create a missing file, and it does not delete an existing
        // one.
        QCOMPARE(QFile::exists(bankFile), kind != QLatin1String("missing"));
        // The lock is rolled back and closed only after the checks, so the window met it held
        // throughout.
        if (holder) {
            sqlite3_exec(holder, "rollback", nullptr, nullptr, nullptr);
            sqlite3_close(holder);
        }
    }

    void pictureButtonsAreNamedByTheirCaptions() {
        QTemporaryDir dir;
        const QString folder = TestSupport::makeProgramFolder(dir, QString::fromUtf8(kBank));
        // Removing tp after the folder is made leaves every picture button without its pictures.
        QVERIFY(QDir(dir.filePath(QStringLiteral("tp"))).removeRecursively());
        MainWindowRig rig(folder);
        MainWindow& w = *rig.window;
        ScriptedPrompts& prompts = rig.prompts;
        QStringList names;
        // Each button is listed as object name and accessible name, and the accessible name
        // carries the caption.
        for (PictureButton* b : w.findChildren<PictureButton*>())
            names << b->objectName() + "=" + b->accessibleName();
        // Both lists are sorted, so the order in which buttons are created does not matter.
        names.sort();
        QStringList expected{"gjst=考试题库",       "NewImage1=我的收藏",  "rjdh=人机对话",
                             "NewImage6=模拟考场",  "NewImage20=错题题库", "NewImage4=数据备份",
                             "NewImage2=数据还原",  "rjsj=软件升级",       "zxkf=在线客服",
                             "zxsc=在线商城",       "sybz=使用帮助",       "NewImage10=显示答案",
                             "NewImage16=隐藏答案", "NewImage11=重新答题", "NewImage12=提交试卷",
                             "NewImage14=放大",     "NewImage15=缩小",     "NewImage17=全屏",
                             "NewImage18=退出",     "NewImage9=最小化",    "NewImage8=最大化",
                             "NewImage19=还原",     "NewImage7=关闭"};
        expected.sort();
        QCOMPARE(names, expected);
        // No pictures in this folder: reported once, in one box, not at every mouse move.
        QTRY_COMPARE(prompts.errors().size(), 1);
        QVERIFY(prompts.errors().first().contains(QStringLiteral("/tp/kstk-1.jpg")));
        // Hovering asks for another picture; the count staying at one shows that the failure is
        // not reported again.
        QTest::mouseMove(w.button(QStringLiteral("rjdh")));
        QTest::qWait(50);
        QCOMPARE(prompts.errors().size(), 1);
    }

    // A picture button takes the focus by Tab, never by a click, shows it with a frame along
    // the part of it that can be seen, and is pressed by Return, Enter and the space bar.
    // Tab reaches every stop in reading order and comes round again, the page and the status
    // bar's links included; Shift+Tab goes the same way back.
    void tabStopsInReadingOrder() {
        QTemporaryDir dir;
        MainWindowRig rig(TestSupport::makeProgramFolder(dir, QString::fromUtf8(kBank)));
        MainWindow& w = *rig.window;
        w.show();
        QApplication::setActiveWindow(&w);
        QTRY_COMPARE(w.practice()->pagesBuilt(), 1);
        // Names the widget that has focus. Anything inside the web view counts as page; otherwise
        // it is the accessible name, or the object name when that is empty. Picture buttons
        // therefore show their captions and other widgets their object names.
        const auto focusName = [&w] {
            QWidget* focus = QApplication::focusWidget();
            if (!focus)
                return QStringLiteral("<none>");
            if (w.practice()->page()->view()->isAncestorOf(focus) ||
                focus == w.practice()->page()->view())
                return QStringLiteral("page");
            return focus->accessibleName().isEmpty() ? focus->objectName()
                                                     : focus->accessibleName();
        };
        // The 25 stops in reading order. The walk starts at 最小化, which is given focus below.
        const QStringList order{"最小化",   "最大化",   "关闭",       "考试题库",      "我的收藏",
                                "人机对话", "模拟考场", "错题题库",   "数据备份",      "数据还原",
                                "软件升级", "在线客服", "在线商城",   "使用帮助",      "TreeView1",
                                "显示答案", "重新答题", "提交试卷",   "放大",          "缩小",
                                "全屏",     "page",     "searchLink", "statisticsLink", "reviewLink"};
        // TabFocusReason is used because a picture button takes focus only by Tab.
        w.button(QStringLiteral("NewImage9"))->setFocus(Qt::TabFocusReason);
        // Within the page Tab goes through its controls first, as the browser handles it.
        const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
            const QString from = focusName();
            for (int tries = 0; tries < 40 && focusName() == from; ++tries) {
                QTest::keyClick(QApplication::focusWidget(), key, modifiers);
                if (from == QLatin1String("page"))
                    QTest::qWait(50);
            }
            return focusName();
        };
        // forwards starts at the first stop and gains one name per press, so after 25 presses it
        // ends where it began.
        QStringList forwards{focusName()};
        for (int i = 0; i < order.size(); ++i)
            forwards << press(Qt::Key_Tab, Qt::NoModifier);
        QCOMPARE(forwards, order + QStringList{order.first()});
        QStringList backwards{focusName()};
        // Prepending each name turns the backward walk into forward order, so it can be compared
        // with the same list.
        for (int i = 0; i < order.size(); ++i)
            backwards.prepend(press(Qt::Key_Backtab, Qt::ShiftModifier));
        QCOMPARE(backwards, order + QStringList{order.first()});
    }

    void pictureButtonsShowTheFocus() {
        QTemporaryDir dir;
        MainWindowRig rig(TestSupport::makeProgramFolder(dir, QString::fromUtf8(kBank)));
        MainWindow& w = *rig.window;
        w.show();
        QTRY_COMPARE(w.practice()->pagesBuilt(), 1);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // After activation the focus sits in the tree.
        QCOMPARE(QApplication::focusWidget(), w.practice()->tree());

        PictureButton* larger = w.button(QStringLiteral("NewImage14"));
        QSignalSpy pressed(larger, &QAbstractButton::clicked);
        // The mouse click counts as a press but must leave the focus in the tree.
        QTest::mouseClick(larger, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), w.practice()->tree());
        larger->setFocus(Qt::TabFocusReason);
        QTest::keyClick(larger, Qt::Key_Return);
        QTest::keyClick(larger, Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClick(larger, Qt::Key_Space);
        // One click and three keys make four clicked signals.
        QCOMPARE(pressed.size(), 4);

        // The title bar shows 最小化 from its third row to the bar's foot, and 最大化 covers
        // its two rightmost columns.
        const struct {
            const char* name;
            // The part of the button that can be seen in the window, in the button's own
            // coordinates. NewImage9 starts at row 2, and NewImage12 is cut to 25 rows.
            QRect shown;
        } buttons[] = {{"rjdh", QRect(0, 0, 58, 64)},
                       {"NewImage12", QRect(0, 0, 95, 25)},
                       {"NewImage9", QRect(0, 2, 29, 25)}};
        for (const auto& b : buttons) {
            PictureButton* button = w.button(QLatin1String(b.name));
            w.practice()->tree()->setFocus();
            const QImage plain = button->grab().toImage();
            button->setFocus(Qt::TabFocusReason);
            QVERIFY(button->hasFocus());
            const QImage framed = button->grab().toImage();
            QCOMPARE(framed.size(), plain.size());
            // The frame is a dark band two pixels wide along the edge of the visible part, with a
            // white band one pixel wide just inside it. Every other pixel must match the unfocused
            // grab. For rjdh, x 0-1 and 56-57 are dark and x 2 and 55 are white.
            const QRect inner = b.shown.adjusted(2, 2, -2, -2);
            for (int y = 0; y < framed.height(); ++y) {
                for (int x = 0; x < framed.width(); ++x) {
                    const QPoint p(x, y);
                    const int lightness = framed.pixelColor(p).lightness();
                    // Names the button, the pixel and its colour, so a failure points at the exact
                    // pixel.
                    const QString where = QStringLiteral("%1 at %2,%3: %4")
                                              .arg(QLatin1String(b.name))
                                              .arg(x)
                                              .arg(y)
                                              .arg(framed.pixelColor(p).name());
                    if (b.shown.contains(p) && !inner.contains(p))
                        QVERIFY2(lightness < 50, qPrintable(where));  // the dark ring
                    else if (inner.contains(p) && !inner.adjusted(1, 1, -1, -1).contains(p))
                        QVERIFY2(lightness > 240, qPrintable(where));  // the white ring
                    else
                        QVERIFY2(framed.pixel(p) == plain.pixel(p), qPrintable(where));
                }
            }
        }
    }

    void pictureButtonsSwitchPictures() {
        QTemporaryDir dir;
        MainWindowRig rig(TestSupport::makeProgramFolder(dir, QString::fromUtf8(kBank)));
        MainWindow& w = *rig.window;
        ScriptedPrompts& prompts = rig.prompts;
        w.show();
        QTRY_COMPARE(w.practice()->pagesBuilt(), 1);
        PictureButton* gjst = w.button(QStringLiteral("gjst"));
        QTest::mouseMove(gjst);
        // Hovering shows the -2 picture, leaving shows -1 again, and pressing shows -3.
        QTRY_COMPARE(gjst->currentPicture(), QStringLiteral("/tp/KSTK-2.jpg"));
        QTest::mouseMove(w.practice()->tree()->viewport());
        QTRY_COMPARE(gjst->currentPicture(), QStringLiteral("/tp/kstk-1.jpg"));
        QTest::mouseMove(gjst);
        QTRY_COMPARE(gjst->currentPicture(), QStringLiteral("/tp/KSTK-2.jpg"));
        QTest::mousePress(gjst, Qt::LeftButton);
        QCOMPARE(gjst->currentPicture(), QStringLiteral("/tp/KSTK-3.jpg"));
        QTest::mouseRelease(gjst, Qt::LeftButton);
        QCOMPARE(gjst->currentPicture(),
                 QStringLiteral("/tp/KSTK-3.jpg"));   // until the mouse moves
        QTRY_COMPARE(w.practice()->pagesBuilt(), 2);  // the click ran 考试题库
        PictureButton* restore = w.button(QStringLiteral("NewImage2"));
        QTest::mousePress(restore, Qt::LeftButton);
        // Unlike gjst, NewImage2 keeps its -1 picture while it is pressed.
        QCOMPARE(restore->currentPicture(), QStringLiteral("/tp/sjhy-1.jpg"));
        QTest::mouseRelease(restore, Qt::LeftButton);
        QCOMPARE(prompts.errors(), QStringList());
    }
};

// Starts the tests through the GUI main macro from GuiTestMain.h.
MINGTU_GUI_TEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
