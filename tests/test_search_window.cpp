#include "MainWindowRig.h"
#include "SearchFixture.h"
#include "PageWait.h"
#include "TestSupport.h"
#include "app/Application.h"
#include "pages/PracticeView.h"
#include "search/SearchWindow.h"
#include "services/BankFiles.h"
#include "ui/BrowserPage.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

// The search window in the real main window, on a real bank, opening hits on the real page.
class TestSearchWindow : public QObject {
    Q_OBJECT
private:
    // The fixture and a long chapter whose last question lies far below the fold
    // (chapter 5, questions 9-88, the last one 深处的目标题).
    static QString bankText() {
        QString text =
            QString::fromUtf8(kSearchFixture) + QStringLiteral("[chapter] 长篇\n[group 3]\n");
        for (int i = 1; i <= 80; ++i)
            text += QStringLiteral("q: %1\nA: 甲\nB: 乙\nanswer: A\nexplain: 无\n")
                        .arg(i == 80 ? QStringLiteral("深处的目标题")
                                     : QStringLiteral("填充题 %1").arg(i));
        return text;
    }
    SearchWindow* search() const { return m_rig->window->searchWindow(); }
    // Key presses carrying the characters, as an input method delivers Chinese text.
    static void typeInto(QWidget* field, const QString& text) {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
        }
    }
    void type(const QString& text) {
        QLineEdit* field = search()->queryField();
        field->clear();
        QSignalSpy searched(search(), &SearchWindow::searched);
        typeInto(field, text);
        // Nothing runs while the candidate is still typing.
        QCOMPARE(searched.count(), 0);
        QVERIFY(searched.wait(5000));
    }
    QVariant js(const QString& script) { return PageWait::run(m_rig->window->page(), script); }
    // The outlined question's element id, and whether it lies wholly inside the viewport.
    QString marked() {
        return js(QStringLiteral(
                      "(function(){var e=document.querySelector('[data-found]');if(!e)return '';"
                      "var r=e.getBoundingClientRect();return e.id+(r.top>=0&&r.bottom<="
                      "window.innerHeight?' visible':' hidden')+(e.style.outline?' outlined':'');"
                      "})()"))
            .toString();
    }

private slots:
    void init() {
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        const QString folder = TestSupport::makeProgramFolder(*m_dir, bankText());
        m_rig = std::make_unique<MainWindowRig>(folder);
        m_rig->window->show();
        QTRY_COMPARE(m_rig->window->pagesBuilt(), 1);
        m_rig->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_rig->window.get()));
    }
    void cleanup() { m_rig.reset(); }

    void opensFromShortcutAndStatusBar() {
        const QString index = m_dir->filePath(QStringLiteral("Data/search.idx"));
        QVERIFY(!QFile::exists(index));
        QTest::keyClick(m_rig->window.get(), Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(search()->isVisible());
        QCOMPARE(search()->windowTitle(), QStringLiteral("搜索试题"));
        QCOMPARE(search()->parentWidget(), m_rig->window.get());
        QVERIFY(!search()->isModal());
        // Built on first use, beside the bank.
        QVERIFY(QFile::exists(index));
        QCOMPARE(search()->indexBuilds(), 1);
        search()->hide();

        auto* link = m_rig->window->findChild<QPushButton*>(QStringLiteral("searchLink"));
        QVERIFY(link && link->isVisible());
        QTest::mouseClick(link, Qt::LeftButton);
        QVERIFY(search()->isVisible());
        QCOMPARE(search()->indexBuilds(), 1);  // the index stays while the bank does
    }

    void listsHitsAndTheirCount() {
        m_rig->window->openSearch();
        type(QStringLiteral("首选"));
        QCOMPARE(search()->countLabel()->text(), QStringLiteral("共 3 条"));
        QListWidget* list = search()->hitList();
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(2)->text(),
                 QStringLiteral("内科学 › 呼吸系统 › 哮喘　第 1.2 题\n长期控制首选"));

        type(QStringLiteral("糖尿病"));
        QCOMPARE(search()->countLabel()->text(), QStringLiteral("没有找到相关试题"));
        QCOMPARE(list->count(), 0);

        // Stems only: the option and explanation hits go.
        type(QStringLiteral("沙丁胺"));
        QCOMPARE(list->count(), 3);
        QTest::mouseClick(search()->stemsOnly(), Qt::LeftButton);
        QCOMPARE(search()->countLabel()->text(), QStringLiteral("没有找到相关试题"));
    }

    // Enter opens the first hit, from another view too: the exercise set comes back, the
    // chapter is selected and built, and the question is scrolled into view and outlined.
    void enterOpensTheFirstHitOnThePage() {
        MainWindow& w = *m_rig->window;
        m_rig->bank.exec(QStringLiteral("update question set scbt='1' where id=1"));
        w.enterCollectionView(ViewMode::Favourites);
        QVERIFY(PageWait::idle(&w));
        QCOMPARE(w.viewMode(), ViewMode::Favourites);

        w.openSearch();
        typeInto(search()->queryField(), QStringLiteral("深处的目标"));
        QTest::keyClick(search()->queryField(), Qt::Key_Return);
        QVERIFY(PageWait::idle(&w));
        QCOMPARE(w.viewMode(), ViewMode::ExerciseSet);
        QCOMPARE(w.currentChapterId(), QStringLiteral("5"));
        QCOMPARE(w.tree()->currentItem()->text(0), QStringLiteral("长篇"));
        QTRY_COMPARE(marked(), QStringLiteral("fan88 visible outlined"));
        QVERIFY(js(QStringLiteral("window.scrollY")).toDouble() > 0);
        QVERIFY(w.page()->scriptErrors().isEmpty());
    }

    // A double click opens that hit; a hit in the chapter on display keeps the page (and
    // the candidate's ticks) and only moves the mark.
    void doubleClickOpensAHit() {
        MainWindow& w = *m_rig->window;
        w.openSearch();
        type(QStringLiteral("题"));
        QListWidget* list = search()->hitList();
        const int row = [&] {
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->text().endsWith(QStringLiteral("填充题 70")))
                    return i;
            return -1;
        }();
        QVERIFY(row >= 0);
        list->doItemsLayout();
        list->scrollToItem(list->item(row));
        QCoreApplication::processEvents();
        const QPoint at = list->visualItemRect(list->item(row)).center();
        // A double click is a press and release followed by a second press.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(PageWait::idle(&w));
        QCOMPARE(w.currentChapterId(), QStringLiteral("5"));
        QTRY_COMPARE(marked(), QStringLiteral("fan78 visible outlined"));

        js(QStringLiteral("document.querySelector('input[type=radio]').checked=true"));
        const int built = w.pagesBuilt();
        type(QStringLiteral("填充题 3"));  // 填充题 3 and 30-39, all in the chapter shown
        QTest::keyClick(search()->queryField(), Qt::Key_Return);
        QTRY_COMPARE(marked(), QStringLiteral("fan11 visible outlined"));
        QCOMPARE(w.pagesBuilt(), built);
        QCOMPARE(js(QStringLiteral("document.querySelectorAll('[data-found]').length")).toInt(), 1);
        QVERIFY(js(QStringLiteral("document.querySelector('input[type=radio]').checked")).toBool());
    }

    // After a restore the search answers from the restored bank.
    void searchesTheRestoredBank() {
        MainWindow& w = *m_rig->window;
        w.openSearch();
        type(QStringLiteral("首选"));
        QCOMPARE(search()->result().total, 3);

        const QString other = m_dir->filePath(QStringLiteral("other.mdb"));
        TestSupport::writeBank(other,
                               QStringLiteral("[part] 外科学\n[section] 普外\n[chapter] 阑尾炎\n"
                                              "[group 3]\nq: 转移性右下腹痛首选检查\nA: 甲\n"
                                              "B: 乙\nanswer: A\nexplain: 无\n"));
        QString error;
        QVERIFY2(BankFiles::restore(m_rig->bank, other, &error), qPrintable(error));
        w.bankReplaced();
        // The open window shows the restored bank's hits for the text it holds.
        QCOMPARE(search()->result().total, 1);
        QCOMPARE(search()->hitList()->item(0)->text(),
                 QStringLiteral("外科学 › 普外 › 阑尾炎　第 1 题\n转移性右下腹痛首选检查"));
        QVERIFY(search()->indexBuilds() >= 2);
        QTest::keyClick(search()->queryField(), Qt::Key_Return);
        QTRY_COMPARE(marked(), QStringLiteral("fan1 visible outlined"));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MainWindowRig> m_rig;
};

int main(int argc, char** argv) {
    Application::prepareEnvironment();
    Application app(argc, argv);
    TestSearchWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_search_window.moc"
