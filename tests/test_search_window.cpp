/*
 * Runs the search window against a main window built on a temporary program folder whose bank
 * holds the search fixture plus one long chapter. QtTest calls init before each test and cleanup
 * after it, so each test starts with a fresh folder, window and unbuilt index. Helpers type text
 * as key events, wait for the searched signal, and run scripts in the practice page to read which
 * element carries data-found. The last three tests build their own parentless SearchWindow over a
 * separate bank to check index progress, replacement during a build and failure reporting. One
 * test checks that SearchText::plain matches the text the browser reads back from the same markup.
 */
#include "GuiTestMain.h"
#include "MainWindowRig.h"
#include "PageWait.h"
#include "SearchFixture.h"
#include "TestSupport.h"
#include "app/Application.h"
#include "bank/BankWriter.h"
#include "bank/SyntheticBank.h"
#include "pages/PracticeView.h"
#include "search/SearchText.h"
#include "search/SearchWindow.h"
#include "services/BankFiles.h"
#include "ui/BrowserPage.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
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
        // The fixture comes first, so the long chapter follows its chapters and its question
        // numbers continue after the fixture's.
        QString text =
            QString::fromUtf8(kSearchFixture) + QStringLiteral("[chapter] 长篇\n[group 3]\n");
        // Each pass appends one question with options 甲 and 乙 and answer A. For example, i = 1
        // gives the stem 填充题 1, and only i = 80 gets the target stem.
        for (int i = 1; i <= 80; ++i)
            text += QStringLiteral("q: %1\nA: 甲\nB: 乙\nanswer: A\nexplain: 无\n")
                        .arg(i == 80 ? QStringLiteral("深处的目标题")
                                     : QStringLiteral("填充题 %1").arg(i));
        return text;
    }
    // Valid only between init and cleanup, while m_rig holds a window.
    SearchWindow* search() const { return m_rig->window->searchWindow(); }
    // Key presses carrying the characters, as an input method delivers Chinese text.
    static void typeInto(QWidget* field, const QString& text) {
        // Each character is sent as a lone KeyPress with key code 0 and the character as its text,
        // and no release follows. The field therefore receives text without any key code it could
        // treat as a shortcut.
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
        }
    }
    // The field is cleared before the spy is made, so only searches caused by the new text are
    // counted. A failing check here returns from type() alone, but QtTest still records the
    // calling test as failed.
    void type(const QString& text) {
        QLineEdit* field = search()->queryField();
        field->clear();
        QSignalSpy searched(search(), &SearchWindow::searched);
        typeInto(field, text);
        // Nothing runs while the candidate is still typing.
        QCOMPARE(searched.count(), 0);
        QVERIFY(searched.wait(5000));
    }
    // Runs the script in the practice view's page through PageWait and hands back its result as a
    // QVariant.
    QVariant js(const QString& script) {
        return PageWait::run(m_rig->window->practice()->page(), script);
    }
    // The outlined question's element id, and whether it lies wholly inside the viewport.
    QString marked() {
        // Returns an empty string when no element has data-found. Otherwise it returns the id,
        // then ' visible' if the element's rect lies between 0 and innerHeight (else ' hidden'),
        // then ' outlined' if an inline outline style is set. An example is "fan88 visible
        // outlined".
        return js(QStringLiteral(
                      "(function(){var e=document.querySelector('[data-found]');if(!e)return '';"
                      "var r=e.getBoundingClientRect();return e.id+(r.top>=0&&r.bottom<="
                      "window.innerHeight?' visible':' hidden')+(e.style.outline?' outlined':'');"
                      "})()"))
            .toString();
    }

private slots:
    // The bank text is written into a new temporary folder for this test. The window waits for its
    // first page to be built, then for activation so key clicks such as Ctrl+F reach it.
    void init() {
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        const QString folder = TestSupport::makeProgramFolder(*m_dir, bankText());
        m_rig = std::make_unique<MainWindowRig>(folder);
        m_rig->window->show();
        QTRY_COMPARE(m_rig->window->practice()->pagesBuilt(), 1);
        m_rig->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_rig->window.get()));
    }
    // Destroying the rig here closes the window while its folder still exists, because m_dir is
    // only replaced in the next init.
    void cleanup() { m_rig.reset(); }

    void opensFromShortcutAndStatusBar() {
        // The index belongs under Data in the program folder, and it must not exist yet so that
        // the build is proven to create it.
        const QString index = m_dir->filePath(QStringLiteral("Data/search.idx"));
        QVERIFY(!QFile::exists(index));
        QTest::keyClick(m_rig->window.get(), Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(search()->isVisible());
        QCOMPARE(search()->windowTitle(), QStringLiteral("搜索试题"));
        // The window is a non-modal child of the main window, so the main window stays usable
        // beside it.
        QCOMPARE(search()->parentWidget(), m_rig->window.get());
        QVERIFY(!search()->isModal());
        // Built on first use, beside the bank.
        QTRY_COMPARE(search()->indexBuilds(), 1);
        QVERIFY(QFile::exists(index));
        search()->hide();

        // The status bar link is found by object name. Opening the window a second time must reuse
        // the index built above.
        auto* link = m_rig->window->findChild<QPushButton*>(QStringLiteral("searchLink"));
        QVERIFY(link && link->isVisible());
        QTest::mouseClick(link, Qt::LeftButton);
        QVERIFY(search()->isVisible());
        QCOMPARE(search()->indexBuilds(), 1);  // the index stays while the bank does
    }

    // For three hits the count label reads 共 3 条. Each row is a path joined by ›, a full-width
    // space, the question's label, a newline and the matched text.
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
        // The label is checked straight after the click with no wait for searched. The stems-only
        // toggle must therefore refilter the current hits at once.
        QTest::mouseClick(search()->stemsOnly(), Qt::LeftButton);
        QCOMPARE(search()->countLabel()->text(), QStringLiteral("没有找到相关试题"));
    }

    // Enter opens the first hit, from another view too: the exercise set comes back, the
    // chapter is selected and built, and the question is scrolled into view and outlined.
    void enterOpensTheFirstHitOnThePage() {
        MainWindow& w = *m_rig->window;
        // The row is changed in the bank directly, and the view is switched away from the exercise
        // set. The search then has to bring the exercise set back by itself.
        m_rig->bank.exec(QStringLiteral("update question set scbt='1' where id=1"));
        w.enterCollectionView(ViewMode::Favourites);
        QVERIFY(PageWait::idle(&w));
        QCOMPARE(w.practice()->viewMode(), ViewMode::Favourites);

        w.openSearch();
        // typeInto is used instead of type, so Return is pressed without waiting for a search. On
        // this first use, the index is not built yet when Return is pressed.
        typeInto(search()->queryField(), QStringLiteral("深处的目标"));
        // Pressed before the index is ready: the hit opens once it is.
        QTest::keyClick(search()->queryField(), Qt::Key_Return);
        QTRY_COMPARE(w.practice()->viewMode(), ViewMode::ExerciseSet);
        QVERIFY(PageWait::idle(&w));
        QCOMPARE(w.practice()->currentChapterId(), 5);
        QCOMPARE(w.practice()->tree()->currentItem()->text(0), QStringLiteral("长篇"));
        // fan88 is the chapter's last question. Being visible and outlined, together with the
        // nonzero scrollY checked below, shows the page was scrolled to it rather than having it
        // in view already.
        QTRY_COMPARE(marked(), QStringLiteral("fan88 visible outlined"));
        QVERIFY(js(QStringLiteral("window.scrollY")).toDouble() > 0);
        QVERIFY(w.practice()->page()->scriptErrors().isEmpty());
    }

    // A double click opens that hit; a hit in the chapter on display keeps the page (and
    // the candidate's ticks) and only moves the mark.
    void doubleClickOpensAHit() {
        MainWindow& w = *m_rig->window;
        w.openSearch();
        // The single character 题 matches every filler stem. The lambda returns the row of the one
        // ending in 填充题 70, or -1 if there is none.
        type(QStringLiteral("题"));
        QListWidget* list = search()->hitList();
        const int row = [&] {
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->text().endsWith(QStringLiteral("填充题 70")))
                    return i;
            return -1;
        }();
        QVERIFY(row >= 0);
        // The list is laid out and scrolled to the row, and the events are processed, so
        // visualItemRect gives a point on screen that the clicks can hit.
        list->doItemsLayout();
        list->scrollToItem(list->item(row));
        QCoreApplication::processEvents();
        const QPoint at = list->visualItemRect(list->item(row)).center();
        // A double click is a press and release followed by a second press.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(PageWait::idle(&w));
        QCOMPARE(w.practice()->currentChapterId(), 5);
        // 填充题 70 follows the fixture's eight questions in the chapter, so it is question 78 and
        // its element is fan78.
        QTRY_COMPARE(marked(), QStringLiteral("fan78 visible outlined"));

        // A radio button is ticked in the page so the test can later show the page was not rebuilt
        // when the next hit lies in the same chapter.
        js(QStringLiteral("document.querySelector('input[type=radio]').checked=true"));
        const int built = w.practice()->pagesBuilt();
        type(QStringLiteral("填充题 3"));  // 填充题 3 and 30-39, all in the chapter shown
        QTest::keyClick(search()->queryField(), Qt::Key_Return);
        // The first hit is 填充题 3, which is question 3 + 8 = 11 of the chapter, so it is fan11.
        QTRY_COMPARE(marked(), QStringLiteral("fan11 visible outlined"));
        QCOMPARE(w.practice()->pagesBuilt(), built);
        // Only one element may carry the mark, so the mark on fan78 must have been removed when
        // fan11 was marked.
        QCOMPARE(js(QStringLiteral("document.querySelectorAll('[data-found]').length")).toInt(), 1);
        QVERIFY(js(QStringLiteral("document.querySelector('input[type=radio]').checked")).toBool());
    }

    // After a restore the search answers from the restored bank.
    void searchesTheRestoredBank() {
        MainWindow& w = *m_rig->window;
        w.openSearch();
        type(QStringLiteral("首选"));
        // The check of 3 hits before the restore gives the later drop to 1 its meaning.
        QCOMPARE(search()->result().total, 3);

        const QString other = m_dir->filePath(QStringLiteral("other.mdb"));
        TestSupport::writeBank(other,
                               QStringLiteral("[part] 外科学\n[section] 普外\n[chapter] 阑尾炎\n"
                                              "[group 3]\nq: 转移性右下腹痛首选检查\nA: 甲\n"
                                              "B: 乙\nanswer: A\nexplain: 无\n"));
        QString error;
        // QVERIFY2 prints the restore's error text if it fails. bankReplaced then tells the window
        // that the bank changed under it.
        QVERIFY2(BankFiles::restore(m_rig->bank, other, &error), qPrintable(error));
        w.bankReplaced();
        // The open window shows the restored bank's hits for the text it holds, once the
        // index answers for it.
        QTRY_COMPARE(search()->result().total, 1);
        QCOMPARE(search()->hitList()->item(0)->text(),
                 QStringLiteral("外科学 › 普外 › 阑尾炎　第 1 题\n转移性右下腹痛首选检查"));
        // The check is >= 2 rather than == 2, because at least the first index and the one for the
        // restored bank have been built.
        QVERIFY(search()->indexBuilds() >= 2);
        QTest::keyClick(search()->queryField(), Qt::Key_Return);
        QTRY_COMPARE(marked(), QStringLiteral("fan1 visible outlined"));
    }

    // The text the search indexes is the text the browser shows: each markup, set into the
    // real page, read back element by element (hidden ones left out, blocks and line breaks
    // as blanks), equals SearchText::plain() of it. Tried on tricky markup and on every text
    // of the sample bank.
    void markupAsTheBrowserReadsIt() {
        // The edge cases include stray and unclosed angle brackets, comments of each closing form,
        // doctype and CDATA, quoted attributes containing >, named and numeric entities (some with
        // or without a semicolon, or out of range), raw text elements such as script and style,
        // hidden elements, block and break tags, a NUL character and mixed blanks.
        QStringList markup{
            QStringLiteral("中性粒细胞<0.5×10<sup>9</sup>/L、血小板<20×10<sup>9</sup>/L"),
            QStringLiteral("a < b"),
            QStringLiteral("a<b"),
            QStringLiteral("1<2>3"),
            QStringLiteral("<>"),
            QStringLiteral("< p>x"),
            QStringLiteral("x<-y"),
            QStringLiteral("<#x>"),
            QStringLiteral("甲<乙>丙"),
            QStringLiteral("x<"),
            QStringLiteral("x</"),
            QStringLiteral("a</>b"),
            QStringLiteral("a</3>b"),
            QStringLiteral("a</ b>c"),
            QStringLiteral("a<b c"),
            QStringLiteral("a<!-- b -->c<!---->d<!-->e<!--->f"),
            QStringLiteral("a<!-- b --!>c"),
            QStringLiteral("a<!-- b"),
            QStringLiteral("a<!-- b ---->c"),
            QStringLiteral("a<!-- b --!-->c"),
            QStringLiteral("<!DOCTYPE html>a<?xml version='1.0'?>b<![CDATA[c]]>d<!x>e"),
            QStringLiteral("<b title='x>y'>z</b>"),
            QStringLiteral("<img alt=\"x>y\" src=>l"),
            QStringLiteral("<a href=x>m</a >n"),
            QStringLiteral("<p/>o"),
            QStringLiteral("<span\n class=a\n>p</span>"),
            QStringLiteral("<b a=1 b='2'c>q</b>"),
            QStringLiteral("&deg;&times;&plusmn;&micro;&le;&ge;&alpha;&beta;&middot;&hellip;"
                           "&mdash;&ldquo;&rdquo;&nbsp;&ensp;&emsp;&thinsp;"),
            QStringLiteral("&#176;&#xB0;&#XB0;&#0;&#x80;&#x81;&#x9F;&#xD800;&#x110000;"
                           "&#99999999999;&#1;&#13;&#x1D557;"),
            QStringLiteral("&amp&lt&gt&quot&AMP;&Amp;"),
            QStringLiteral("&ampx &notit; &notin; &copy2"),
            QStringLiteral("&unknown; &; & x &#; &#x; &#xg"),
            QStringLiteral("&fopf;&NotNestedGreaterGreater;&acE;"),
            QStringLiteral("a<script>if (x<y) s='</b>';</script>b<style>p{}</style>c"),
            QStringLiteral("a<script><!--<script></script>x</script>b"),
            QStringLiteral("a<script><!-- x --></script>b"),
            QStringLiteral("a<SCRIPT>x</ScRiPt >b"),
            QStringLiteral("a<script>x</script2>y</script>b"),
            QStringLiteral("a<title>t&amp;</title>b<noscript>n</noscript>c<iframe>i</iframe>d"),
            QStringLiteral("a<noembed>e</noembed>b<noframes>f</noframes>c"),
            QStringLiteral("a<template><b>t</b></template>b"),
            QStringLiteral("<xmp>&lt;y<b>z</b></xmp>"),
            QStringLiteral("a<plaintext><b>&amp;"),
            QStringLiteral("甲<br>乙<br/>丙</br>丁"),
            QStringLiteral("<p>a<p>b</p>c"),
            QStringLiteral("<ul><li>一<li>二</ul>三"),
            QStringLiteral("<div>x</div>y<hr>z"),
            QStringLiteral("<table><tr><td>a</td><td>b</td></tr></table>c"),
            QStringLiteral("<h1>题</h1>干<pre>x  y</pre>"),
            QStringLiteral("<b>粗</b><i>斜</i><u>线</u><font color=red>红</font><span>字</span>"),
            QStringLiteral("a") + QChar(0) + QStringLiteral("b"),
            QStringLiteral("\t a \n b\r\n c"),
            QStringLiteral("a&nbsp;&nbsp;b\u00a0c\u3000d"),
        };
        // The sample bank is opened read-only. Every question stem, explanation, opinion and
        // reading text from it is added, so each stored text is checked as well.
        Bank sample(QStringLiteral("sampleTexts"));
        sample.openReadOnly(QStringLiteral(MINGTU_PROGRAM_DIR "/Data/med.mdb"));
        for (const char* sql : {"select content from question", "select explain from question",
                                "select content from opinion", "select content from readtext"}) {
            QSqlQuery texts = sample.exec(QString::fromLatin1(sql));
            while (texts.next())
                markup << Bank::text(texts, 0);
        }
        // The host is placed far off screen but keeps a width, so it is still laid out and
        // getComputedStyle gives real display values. The walk appends text nodes, turns br into a
        // blank, skips display:none and iframe, and wraps any element whose display neither starts
        // with inline nor is contents in blanks.
        const QString script = QStringLiteral(
            "(function (list) {"
            "  var host = document.createElement('div');"
            "  host.style.cssText = 'position:absolute;left:-100000px;top:0;width:600px';"
            "  document.body.appendChild(host);"
            "  function walk(node) {"
            "    var text = '';"
            "    for (var c = node.firstChild; c; c = c.nextSibling) {"
            "      if (c.nodeType === 3) { text += c.data; continue; }"
            "      if (c.nodeType !== 1) continue;"
            "      if (c.localName === 'br') { text += ' '; continue; }"
            "      var display = getComputedStyle(c).display;"
            "      if (display === 'none' || c.localName === 'iframe') continue;"
            "      var block = display.indexOf('inline') !== 0 && display !== 'contents';"
            "      if (block) text += ' ';"
            "      text += walk(c);"
            "      if (block) text += ' ';"
            "    }"
            "    return text;"
            "  }"
            "  var out = list.map(function (html) { host.innerHTML = html; return walk(host); });"
            "  host.remove();"
            "  return out;"
            "})(%1)");
        // The list is passed as a compact JSON array, which is also a valid JavaScript array
        // literal for the %1 argument.
        const QStringList seen =
            js(script.arg(QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(markup))
                                                .toJson(QJsonDocument::Compact))))
                .toStringList();
        QCOMPARE(seen.size(), markup.size());
        QStringList differences;
        for (int i = 0; i < markup.size(); ++i) {
            // The browser's text is already plain, so it goes through SearchText::query, while the
            // markup goes through plain. All differences are collected first so one run reports
            // each failing case.
            if (SearchText::plain(markup.at(i)) != SearchText::query(seen.at(i)))
                differences << QStringLiteral("%1\n  browser: %2\n  search:  %3")
                                   .arg(markup.at(i), SearchText::query(seen.at(i)),
                                        SearchText::plain(markup.at(i)));
        }
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
    }

    // The index of a large bank is built on the worker thread: the window shows how far it
    // is, keeps painting and taking the candidate's typing, and answers as soon as the index
    // is ready.
    void buildingShowsProgressAndAnswersWhenReady() {
        // This window has no parent and its own bank of SyntheticBank::make(200, 100). The
        // expected progress maximum of 20000 below equals 200 × 100.
        QTemporaryDir dir;
        const QString bankPath = dir.filePath(QStringLiteral("med.mdb"));
        BankWriter::write(SyntheticBank::make(200, 100), bankPath);
        Bank bank(QStringLiteral("large"));
        bank.open(bankPath);
        SearchWindow window(bank, dir.filePath(QStringLiteral("search.idx")), nullptr);
        struct PaintCounter : QObject {
            int count = 0;
            // Returning false lets every event through, so the filter only counts paints and does
            // not stop them.
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::Paint)
                    ++count;
                return false;
            }
        } paints;
        window.progressBar()->installEventFilter(&paints);
        window.present();
        QTRY_COMPARE(window.statusLabel()->text(), QStringLiteral("正在建立索引…"));
        QVERIFY(window.statusLabel()->isVisible());
        QVERIFY(window.progressBar()->isVisible());
        // Typing during the build must reach the field, and the field's text must match at once.
        typeInto(window.queryField(), QStringLiteral("第12345题"));
        QCOMPARE(window.queryField()->text(), QStringLiteral("第12345题"));
        QTRY_VERIFY(window.progressBar()->maximum() == 20000 && window.progressBar()->value() > 0);
        // Right after progress is seen, the index must still be unready. This shows the progress
        // was seen during the build and not after it.
        QVERIFY(!window.isIndexReady());
        QTRY_VERIFY_WITH_TIMEOUT(window.isIndexReady(), 120000);
        // At least two paints of the progress bar show the window kept painting while the build
        // ran.
        QVERIFY(paints.count >= 2);
        // No new search is started here. The typed query must be answered once the index is ready.
        QTRY_COMPARE(window.result().total, 1);
        QCOMPARE(window.countLabel()->text(), QStringLiteral("共 1 条"));
        QVERIFY(!window.statusLabel()->isVisible());
        QVERIFY(!window.progressBar()->isVisible());
        QCOMPARE(window.indexBuilds(), 1);
    }

    // A bank replaced while its index is built: the build starts again for the new bank, and
    // the old one's never arrives.
    void bankReplacedWhileBuilding() {
        QTemporaryDir dir;
        const QString bankPath = dir.filePath(QStringLiteral("med.mdb"));
        BankWriter::write(SyntheticBank::make(200, 100), bankPath);
        Bank bank(QStringLiteral("replaced"));
        bank.open(bankPath);
        SearchWindow window(bank, dir.filePath(QStringLiteral("search.idx")), nullptr);
        // Waiting for progress above zero makes sure the first build is under way before the bank
        // is closed.
        window.present();
        QTRY_VERIFY(window.progressBar()->value() > 0);
        bank.close();
        TestSupport::writeBank(dir.filePath(QStringLiteral("new.mdb")),
                               QString::fromUtf8(kSearchFixture));
        // The new bank replaces the old file at the same path, so the window's bank path does not
        // change.
        QVERIFY(QFile::remove(bankPath));
        QVERIFY(QFile::rename(dir.filePath(QStringLiteral("new.mdb")), bankPath));
        bank.open(bankPath);
        window.bankReplaced();
        window.queryField()->setText(QStringLiteral("肺炎链球菌"));
        // Here search() is called directly, since setText is used instead of typing.
        window.search();
        QTRY_VERIFY_WITH_TIMEOUT(window.isIndexReady(), 120000);
        QTRY_COMPARE(window.result().total, 1);
        QCOMPARE(window.result().hits.at(0).path, QStringLiteral("内科学 › 呼吸系统 › 肺炎"));
        // A build was already running before the replacement, yet only one build is counted.
        QCOMPARE(window.indexBuilds(), 1);
    }

    // An index that cannot be built is told once, with its reason; the next search tries
    // again, and once the folder can be written it builds and answers.
    void failureIsToldAndTriedAgain() {
        QTemporaryDir dir;
        const QString bankPath = dir.filePath(QStringLiteral("med.mdb"));
        TestSupport::writeBank(bankPath, QString::fromUtf8(kSearchFixture));
        Bank bank(QStringLiteral("failing"));
        bank.open(bankPath);
        // A plain file named blocked sits where the index folder should be, so blocked/search.idx
        // cannot be written.
        const QString blocked = dir.filePath(QStringLiteral("blocked"));
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        SearchWindow window(bank, blocked + QStringLiteral("/search.idx"), nullptr);
        const QString told =
            QStringLiteral(
                "无法建立搜索索引\n搜索索引无法写入文件夹 %1。请检查这个文件夹能否写入后再次搜索。")
                .arg(blocked);
        window.present();
        QTRY_COMPARE(window.statusLabel()->text(), told);
        QVERIFY(!window.progressBar()->isVisible());
        // After a failed build, the count label stays empty and shows no hit count.
        QCOMPARE(window.countLabel()->text(), QString());

        window.queryField()->setText(QStringLiteral("肺炎链球菌"));
        window.search();
        // search() shows the checking status at once, before the retry fails again and the same
        // message returns.
        QCOMPARE(window.statusLabel()->text(), QStringLiteral("正在检查索引…"));
        QTRY_COMPARE(window.statusLabel()->text(), told);
        QCOMPARE(window.result().total, 0);

        // Removing the file leaves the path free, so the next search can build the index and
        // answer.
        QVERIFY(QFile::remove(blocked));
        window.search();
        QTRY_COMPARE(window.result().total, 1);
        QVERIFY(!window.statusLabel()->isVisible());
        // The failed attempts are not counted, so only the successful build is.
        QCOMPARE(window.indexBuilds(), 1);
    }

private:
    // m_dir is declared before m_rig, so on destruction the window goes first and its folder after
    // it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MainWindowRig> m_rig;
};

// Q_OBJECT is used in a class declared in this .cpp, so the moc output is included at the end of
// the file.
MINGTU_GUI_TEST_MAIN(TestSearchWindow)
#include "test_search_window.moc"
