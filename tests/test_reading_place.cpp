#include "GuiTestMain.h"
#include "MainWindowRig.h"
#include "PageWait.h"
#include "TestSupport.h"
#include "app/MainStatusBar.h"
#include "core/DataFolder.h"
#include "pages/PracticeView.h"
#include "pages/ReadingPlace.h"
#include "ui/BrowserPage.h"

#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Two chapters; the second is long enough to scroll through at the designed window size.
QString bankSource() {
    QString source = QStringLiteral(
        "[part] 基础\n[section] 第一单元\n[chapter] 呼吸\n[group 3]\n"
        "q: 一\nA: 甲\nB: 乙\nanswer: A\n"
        "[section] 第二单元\n[chapter] 循环\n[group 3]\n");
    for (int i = 1; i <= 30; ++i)
        source += QStringLiteral(
                      "q: 循环第%1题，题干要长一些才能占满页面的宽度。\nA: 甲\nB: 乙\n"
                      "answer: A\n")
                      .arg(i);
    return source;
}

void writePlace(const QString& text) {
    QFile file(DataFolder::path(QStringLiteral("place.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}
}  // namespace

class TestReadingPlace : public QObject {
    Q_OBJECT
private:
    MainWindow& window() { return *m_rig->window; }
    QVariant js(const QString& script) {
        return PageWait::run(window().practice()->page(), script);
    }
    // Starts the program anew on the same folder, as the candidate does the next day.
    void start() {
        m_rig.reset();
        m_rig.reset(new MainWindowRig(m_folder));
        window().show();
        QTRY_COMPARE(window().practice()->pagesBuilt(), 1);
        QVERIFY(PageWait::idle(&window()));
    }
    int chapterId(const QString& name) {
        QSqlQuery q =
            m_rig->bank.exec(QStringLiteral("select id from tree where nodename=?"), {name});
        return q.next() ? q.value(0).toInt() : 0;
    }
    // The question at the top of the page's window.
    int topQuestion() {
        return js(QStringLiteral("(function(){var q=document.querySelectorAll('[id^=fan]');"
                                 "for(var i=0;i<q.length;i++)if(q[i].getBoundingClientRect()"
                                 ".bottom>0)return parseInt(q[i].id.substring(3));return 0;})()"))
            .toInt();
    }

private slots:
    void init() {
        m_dir.reset(new QTemporaryDir);
        m_folder = TestSupport::makeProgramFolder(*m_dir, bankSource());
        start();
    }
    void cleanup() {
        m_rig.reset();
        m_dir.reset();
    }

    // What the file may hold, and which places the bank still has.
    void placeFile_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("inBank");
        QTest::addColumn<int>("view");
        QTest::newRow("no file") << QString() << false << false << 0;
        QTest::newRow("a chapter") << "[lastRead]\nchapter=%1\nview=wrong\nquestion=7\n"
                                      "chapterName=循环\n"
                                   << true << true << int(ViewMode::WrongQuestions);
        QTest::newRow("renamed since") << "[lastRead]\nchapter=%1\nchapterName=心脏\n"
                                       << true << false << 0;
        QTest::newRow("a section, not a chapter")
            << "[lastRead]\nchapter=%2\nchapterName=第二单元\n"
            << true << false << 0;
        QTest::newRow("no such number") << "[lastRead]\nchapter=99999\nchapterName=循环\n"
                                        << true << false << 0;
        QTest::newRow("not a number") << "[lastRead]\nchapter=x1\nchapterName=循环\n"
                                      << false << false << 0;
        QTest::newRow("negative") << "[lastRead]\nchapter=-4\nchapterName=循环\n"
                                  << false << false << 0;
        QTest::newRow("unknown view") << "[lastRead]\nchapter=%1\nview=??\nchapterName=循环\n"
                                      << true << true << int(ViewMode::ExerciseSet);
    }
    void placeFile() {
        QFETCH(QString, content);
        QFETCH(bool, valid);
        QFETCH(bool, inBank);
        QFETCH(int, view);
        QFile::remove(DataFolder::path(QStringLiteral("place.ini")));
        if (!content.isEmpty())
            writePlace(QString(content)
                           .replace(QStringLiteral("%1"),
                                    QString::number(chapterId(QStringLiteral("循环"))))
                           .replace(QStringLiteral("%2"),
                                    QString::number(chapterId(QStringLiteral("第二单元")))));
        const ReadingPlace place =
            ReadingPlace::load(DataFolder::path(QStringLiteral("place.ini")));
        QCOMPARE(place.isValid(), valid);
        QCOMPARE(place.existsIn(m_rig->bank), inBank);
        if (valid)
            QCOMPARE(int(place.view), view);
        // The link shows exactly the places the bank still has.
        start();
        QCOMPARE(window().statusBar()->resumeLink()->isVisible(), inBank);
        if (inBank)
            QCOMPARE(window().statusBar()->resumeLink()->text(), QStringLiteral("上次学到：循环"));
    }

    // The candidate reads on in the second chapter and closes; the next start opens as
    // designed, and the link takes them back to that question.
    void wayBackBetweenStarts() {
        QVERIFY(!window().statusBar()->resumeLink()->isVisible());
        // The chapter the program opens by itself, unread, is nobody's place.
        QTest::qWait(900);
        QVERIFY(!QFile::exists(DataFolder::path(QStringLiteral("place.ini"))));

        const int chapter = chapterId(QStringLiteral("循环"));
        QVERIFY(window().practice()->showChapter(chapter));
        QTRY_COMPARE(window().practice()->pagesBuilt(), 2);
        QVERIFY(PageWait::idle(&window()));
        js(QStringLiteral("document.querySelectorAll('[id^=fan]')[17].scrollIntoView()"));
        const int question = topQuestion();
        QVERIFY(question > 0);
        QTRY_COMPARE(ReadingPlace::load(DataFolder::path(QStringLiteral("place.ini"))).questionId,
                     question);

        start();
        // The designed start: the first chapter, the link beside it.
        QCOMPARE(window().practice()->currentChapterId(), chapterId(QStringLiteral("呼吸")));
        QVERIFY(window().statusBar()->resumeLink()->isVisible());
        QCOMPARE(window().statusBar()->resumeLink()->text(), QStringLiteral("上次学到：循环"));
        QSignalSpy shown(window().practice(), &PracticeView::questionShown);
        window().statusBar()->resumeLink()->click();
        QTRY_COMPARE(shown.size(), 1);
        QCOMPARE(shown.first().at(0).toInt(), question);
        QCOMPARE(shown.first().at(1).toBool(), true);
        QCOMPARE(window().practice()->currentChapterId(), chapter);
        QCOMPARE(topQuestion(), question);
        QCOMPARE(window().practice()->viewMode(), ViewMode::ExerciseSet);
        // Opened by the link, the page is read: the place stays where it was.
        QTest::qWait(900);
        QCOMPARE(ReadingPlace::load(DataFolder::path(QStringLiteral("place.ini"))).questionId,
                 question);
    }

    // A place read in the favourites view opens there while the view holds the chapter, and in
    // the exercise set once the candidate has no favourites left.
    void placeInAView() {
        const int chapter = chapterId(QStringLiteral("循环"));
        QSqlQuery(m_rig->bank.database())
            .exec(QStringLiteral("update question set scbt='1' where rowid in (5, 6)"));
        writePlace(QStringLiteral("[lastRead]\nchapter=%1\nview=favourites\nquestion=0\n"
                                  "chapterName=循环\n")
                       .arg(chapter));
        start();
        window().statusBar()->resumeLink()->click();
        QTRY_COMPARE(window().practice()->currentChapterId(), chapter);
        QVERIFY(PageWait::idle(&window()));
        QCOMPARE(window().practice()->viewMode(), ViewMode::Favourites);

        QSqlQuery(m_rig->bank.database()).exec(QStringLiteral("update question set scbt=''"));
        window().enterCollectionView(ViewMode::ExerciseSet);
        QVERIFY(PageWait::idle(&window()));
        window().statusBar()->resumeLink()->click();
        QVERIFY(PageWait::idle(&window()));
        QCOMPARE(window().practice()->viewMode(), ViewMode::ExerciseSet);
        QCOMPARE(window().practice()->currentChapterId(), chapter);
        QVERIFY(m_rig->prompts.texts().isEmpty());  // no "您没有收藏试题！" on the way
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
    std::unique_ptr<MainWindowRig> m_rig;
};

MINGTU_GUI_TEST_MAIN(TestReadingPlace)
#include "test_reading_place.moc"
