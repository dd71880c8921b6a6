/*
 * Checks that ChapterTree lists the bank's parts, sections and chapters in tree order, with their
 * levels, parent links and a node map from position to chapter id. It does so for each view mode
 * and whichever order SQLite returns unordered rows in. It also checks how a caption chooses the
 * view mode. A dropped mark column must be reported as a BankError only by the view that reads it,
 * and the node map must grow past 1001 positions.
 */
#include "TestSupport.h"
#include "bank/Bank.h"
#include "bank/BankError.h"
#include "bank/BankWriter.h"
#include "bank/SyntheticBank.h"
#include "pages/ChapterTree.h"

#include <QTemporaryDir>
#include <QTest>

// Lets ViewMode serve as a QTest data column.
Q_DECLARE_METATYPE(ViewMode)

namespace {
// Ids follow tree order: 甲篇 1, 甲一 2, 同名章 3, 同名章 4, 第三章 5, 甲二 6, 乙篇 7,
// 丙篇 8, 丙一 9, 丙一章 10.
const char* const kTree = R"(
[part] 甲篇
[section] 甲一
[chapter] 同名章
[group 3]
q: 一
A: a
answer: A
[chapter] 同名章
[group 3]
q: 二
A: a
answer: A
[chapter] 第三章
[section] 甲二
[part] 乙篇
[part] 丙篇
[section] 丙一
[chapter] 丙一章
)";
}  // namespace

class TestChapterTree : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("tree.mdb"));
        TestSupport::writeBank(m_path, QString::fromUtf8(kTree));
        m_bank.open(m_path);
        // The collection marks as entering the two views leaves them.
        m_bank.exec(QStringLiteral("update tree set scbt='1' where id=3"));
        // Chapter 4, the second 同名章, becomes the only chapter marked wrong, as chapter 3, the
        // first, is the only favourite.
        m_bank.exec(QStringLiteral("update tree set ct='1' where id=4"));
    }

    void buildsEachView_data() {
        QTest::addColumn<ViewMode>("mode");
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<QStringList>("nodes");
        QTest::addColumn<QList<int>>("nodeMap");
        // Both chapters named 同名章 appear; only the node map, 3 and 4, tells them apart, while
        // parts and sections map to 0.
        const QStringList all{"0 甲篇", "1 甲一", "2 同名章", "2 同名章", "2 第三章",
                              "1 甲二", "0 乙篇", "0 丙篇",   "1 丙一",   "2 丙一章"};
        QTest::newRow("exercise set")
            << ViewMode::ExerciseSet << false << all << QList<int>{0, 0, 3, 4, 5, 0, 0, 0, 0, 10};
        // No result may depend on an order the SQL does not state.
        QTest::newRow("exercise set, rows reversed")
            << ViewMode::ExerciseSet << true << all << QList<int>{0, 0, 3, 4, 5, 0, 0, 0, 0, 10};
        // Parts and sections always show; chapters only when they hold members.
        QTest::newRow("favourites")
            << ViewMode::Favourites << false
            << QStringList{"0 甲篇", "1 甲一", "2 同名章", "1 甲二", "0 乙篇", "0 丙篇", "1 丙一"}
            << QList<int>{0, 0, 3, 0, 0, 0, 0};
        // This row reads rows reversed, so a collection view is checked under the reversed order
        // as well.
        QTest::newRow("wrong questions")
            << ViewMode::WrongQuestions << true
            << QStringList{"0 甲篇", "1 甲一", "2 同名章", "1 甲二", "0 乙篇", "0 丙篇", "1 丙一"}
            << QList<int>{0, 0, 4, 0, 0, 0, 0};
    }
    void buildsEachView() {
        QFETCH(ViewMode, mode);
        QFETCH(bool, reversed);
        QFETCH(QStringList, nodes);
        QFETCH(QList<int>, nodeMap);
        // Reversed per row and reset at the end, so the other tests read rows in SQLite's plain
        // order.
        m_bank.exec(QStringLiteral("pragma reverse_unordered_selects=%1").arg(reversed ? 1 : 0));
        ChapterTree tree;
        tree.build(m_bank, mode);
        QStringList shown;
        for (const ChapterTree::Node& node : tree.nodes())
            shown << QStringLiteral("%1 %2").arg(node.level).arg(node.name);
        QCOMPARE(shown, nodes);
        QCOMPARE(tree.nodeMap(), nodeMap);
        // Parents point at the node above in tree order.
        QCOMPARE(tree.nodes().at(2).parent, 1);
        // A position one past the last node gives chapter 0.
        QCOMPARE(tree.chapterAt(tree.size()), 0);
        m_bank.exec(QStringLiteral("pragma reverse_unordered_selects=0"));
    }

    // Only captions with blanks between their characters name a collection; an unrecognised
    // caption gives the exercise set.
    void caseOfCaptionsDecidesTheView_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<ViewMode>("mode");
        QTest::newRow("start") << "高 级 试 题" << ViewMode::ExerciseSet;
        QTest::newRow("exercise set") << "习 题 集" << ViewMode::ExerciseSet;
        QTest::newRow("favourites") << "收 藏 试 题" << ViewMode::Favourites;
        QTest::newRow("wrong") << "错 题 题 库" << ViewMode::WrongQuestions;
        QTest::newRow("without blanks is not a collection") << "收藏试题" << ViewMode::ExerciseSet;
    }
    void caseOfCaptionsDecidesTheView() {
        QFETCH(QString, caption);
        QFETCH(ViewMode, mode);
        QCOMPARE(viewModeFromCaption(caption), mode);
    }

    void reportsADatabaseError() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("nocolumn.mdb"));
        TestSupport::writeBank(path, QString::fromUtf8(kTree));
        Bank bank(QStringLiteral("nocolumn"));
        bank.open(path);
        // Dropping the wrong-question mark column breaks only the view that reads it, and the
        // error message names the column.
        bank.exec(QStringLiteral("alter table tree drop column ct"));
        ChapterTree tree;
        tree.build(bank, ViewMode::ExerciseSet);  // the whole set does not need the mark
        QCOMPARE(tree.size(), 10);
        try {
            tree.build(bank, ViewMode::WrongQuestions);
            QFAIL("no error");
        } catch (const BankError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("ct")), qPrintable(e.message()));
        }
    }

    // The node map is not limited to 1001 positions.
    void growsWithTheTree() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.mdb"));
        // The size checked below shows 12 parts, 120 sections and 1200 chapters, so the last
        // chapter's id passes 1001.
        BankWriter::write(SyntheticBank::make(1200, 0), path);
        Bank bank(QStringLiteral("big"));
        bank.open(path);
        ChapterTree tree;
        tree.build(bank, ViewMode::ExerciseSet);
        QCOMPARE(tree.size(), 12 + 120 + 1200);
        QCOMPARE(tree.nodeMap().size(), tree.size());
        const ChapterTree::Node& last = tree.nodes().last();
        QCOMPARE(last.level, 2);
        QCOMPARE(tree.chapterAt(tree.size() - 1), last.chapterId);
        QVERIFY(last.chapterId > 1001);
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
    Bank m_bank;
};

QTEST_GUILESS_MAIN(TestChapterTree)
#include "test_chapter_tree.moc"
