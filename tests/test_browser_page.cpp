/*
 * Exercises BrowserPage inside a shown QWebEngineView against a tiny bank built from kPage in a
 * temporary program folder. initTestCase builds chapter 3 once. Each test then reloads the host
 * page with PageWait::load, appends the built fragments and inspects the DOM through js(), real
 * mouse and key events, and a QSignalSpy on linkRequested. Several tests feed hostile page content
 * and require that commands come only from the candidate's own input, that no outside file is read
 * and that the page stays on the mingtu host page. The last tests cover the script call queue:
 * ordering across a load, a page deleted with calls pending, and a hung page being replaced.
 */
#include "GuiTestMain.h"
#include "PageWait.h"
#include "TestSupport.h"
#include "bank/Bank.h"
#include "core/ProgramFolder.h"
#include "pages/ChapterPageBuilder.h"
#include "ui/BrowserPage.h"
#include "ui/PageScheme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

namespace {
// One part, section and chapter with three groups: a single choice whose stem holds markup and a
// picture that does not exist, a multiple choice, and a group 11 item with opnum=4 whose option
// letters live in the shared text. The tests expect option ids 1–2 for the first question and 3–5
// for the second.
const char* const kPage = R"(
[part] P
[section] S
[chapter] C
[group 3]
q: 单选<sub>2</sub>
pic: pic/none.png
A: 甲
B: 乙
answer: B
explain: 解析
[group 6]
q: 多选
A: 甲
B: 乙
C: 丙
answer: AC
explain: 解析
[group 11 opnum=4]
text: A．一<br>B．二<br>C．三<br>D．四
q: 配伍
answer: D
explain: 解析
)";
}  // namespace

// The practice page in the real browser: the fragments land where the commands look for
// them, and the host page's buttons work as a candidate uses them.
class TestBrowserPage : public QObject {
    Q_OBJECT
private:
    // Runs a script through PageWait::run and returns its result converted with
    // QVariant::toString. Numbers and booleans therefore come back as text.
    QString js(const QString& script) { return PageWait::run(m_page, script).toString(); }
    // Clicks an element the way a candidate does: with the mouse, at its place on screen.
    void mouseClick(const QString& elementId) {
        // Scrolls the element into view so its centre lies inside the viewport, then returns the
        // centre as "x,y" rounded to whole pixels. These are used directly as widget coordinates.
        // A missing element makes the script throw, and the size check below reports what came
        // back.
        const QString rect =
            js(QStringLiteral(
                   "(function(){var e=document.getElementById('%1');e.scrollIntoView();"
                   "var r=e.getBoundingClientRect();return Math.round(r.left+r.width/2)+','+"
                   "Math.round(r.top+r.height/2);})()")
                   .arg(elementId));
        const QStringList xy = rect.split(',');
        QVERIFY2(xy.size() == 2, qPrintable(rect));
        // Input goes to the view's focus proxy, the child widget that delivers events to the page,
        // not to the view itself.
        QWidget* target = m_view->focusProxy();
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(xy[0].toInt(), xy[1].toInt()));
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // Writes a program folder containing a bank built from kPage into m_dir. Pointing
        // ProgramFolder at it makes the scheme and the host page resolve there.
        ProgramFolder::setRoot(TestSupport::makeProgramFolder(m_dir, QString::fromUtf8(kPage)));
        m_bank.open(m_dir.filePath(QStringLiteral("Data/med.mdb")));
        // Built once as an exercise set. Every test reuses m_built.fragments after its own reload.
        ChapterPageBuilder(m_bank).build(3, ViewMode::ExerciseSet, m_built);

        m_view = new QWebEngineView;
        m_page = new BrowserPage(m_view);
        m_view->setPage(m_page);
        m_view->resize(900, 700);
        m_view->show();
        // Real mouse and key events need an exposed window.
        QVERIFY(QTest::qWaitForWindowExposed(m_view));
    }
    // m_page was created with m_view as parent, so deleting the view also deletes the page.
    void cleanupTestCase() { delete m_view; }

    void oneCallEqualsOneAppendPerFragment() {
        QVERIFY(PageWait::load(m_page));
        // JSON-encoding a one-element array and stripping the brackets leaves a quoted, escaped
        // JavaScript string literal. For example, a"b becomes ["a\"b"] and then "a\"b".
        for (const QString& fragment : m_built.fragments)
            PageWait::run(
                m_page,
                QStringLiteral("document.body.insertAdjacentHTML('beforeend', %1)")
                    .arg(QString::fromUtf8(
                             QJsonDocument(QJsonArray{fragment}).toJson(QJsonDocument::Compact))
                             .mid(1)
                             .chopped(1)));
        // Reference result: each fragment appended by its own call.
        const QString oneByOne = js(QStringLiteral("document.body.innerHTML"));

        QVERIFY(PageWait::load(m_page));
        // Reloading must leave an empty body, so earlier appends cannot affect the comparison.
        QCOMPARE(js(QStringLiteral("document.body.innerHTML")).trimmed(), QString());
        m_page->appendFragments(m_built.fragments);
        QCOMPARE(js(QStringLiteral("document.body.innerHTML")), oneByOne);
        // The stem's markup must be inserted as markup, not escaped.
        QVERIFY(oneByOne.contains(QStringLiteral("单选<sub>2</sub>")));  // bank HTML stays HTML
    }

    void elementsAreWhereTheCommandsLook() {
        QVERIFY(PageWait::load(m_page));
        m_page->appendFragments(m_built.fragments);
        for (const char* id :
             {"fan1", "fan2", "fan3", "a3", "xs1", "xs2", "xs3", "ansnote1", "ansnote3"})
            QVERIFY2(js(QStringLiteral("String(!!document.getElementById('%1'))")
                            .arg(QLatin1String(id))) == QLatin1String("true"),
                     id);
        // Options: their ids are the option ids, their values the letters, radio buttons
        // of one question exclusive by name.
        QCOMPARE(js("document.getElementById('2').type + document.getElementById('2').value +"
                    " document.getElementById('2').name"),
                 QStringLiteral("radioB1"));
        QCOMPARE(js("document.getElementById('5').type + document.getElementById('5').value"),
                 QStringLiteral("checkboxC"));
        // The select starts on the placeholder "daan", followed by A–D because opnum=4.
        QCOMPARE(PageWait::value(m_page, QStringLiteral("a3")), QStringLiteral("daan"));
        QCOMPARE(js("Array.from(document.getElementById('a3').options).map(o=>o.value).join()"),
                 QStringLiteral("daan,A,B,C,D"));
        QCOMPARE(js("document.getElementById('ansnote2').getAttribute('value')"),
                 QStringLiteral("AC"));

        // Checking radio 2 after radio 1 must clear 1, since they share a name. A missing element
        // reads as unchecked rather than failing.
        m_page->setChecked(QStringLiteral("1"), true);
        m_page->setChecked(QStringLiteral("2"), true);
        QVERIFY(!PageWait::checked(m_page, QStringLiteral("1")));
        QVERIFY(PageWait::checked(m_page, QStringLiteral("2")));
        QVERIFY(!PageWait::checked(m_page, QStringLiteral("no-such-element")));
        m_page->setValue(QStringLiteral("a3"), QStringLiteral("C"));
        QCOMPARE(PageWait::value(m_page, QStringLiteral("a3")), QStringLiteral("C"));
        m_page->setColor(QStringLiteral("fan1"), QStringLiteral("red"));
        QCOMPARE(js("document.getElementById('fan1').style.color"), QStringLiteral("red"));
    }

    void buttonsWorkInTheRealBrowser() {
        QVERIFY(PageWait::load(m_page));
        m_page->appendFragments(m_built.fragments);
        // The spy is attached after the append, so only clicks count.
        QSignalSpy links(m_page, &BrowserPage::linkRequested);

        // 显示答案 opens the box and renames itself; pressed again it closes it.
        mouseClick(QStringLiteral("xs1"));
        // QTRY waits for the handler that the real click triggers.
        QTRY_COMPARE(PageWait::value(m_page, QStringLiteral("xs1")), QStringLiteral("隐藏答案"));
        QCOMPARE(js("getComputedStyle(document.getElementById('ansnote1')).display"),
                 QStringLiteral("block"));
        QVERIFY(js("document.getElementById('ansnote1').innerText")
                    .contains(QStringLiteral("正确答案：B 答案解析：解析")));
        mouseClick(QStringLiteral("xs1"));
        QTRY_COMPARE(PageWait::value(m_page, QStringLiteral("xs1")), QStringLiteral("显示答案"));
        QCOMPARE(js("getComputedStyle(document.getElementById('ansnote1')).display"),
                 QStringLiteral("none"));

        // The favourite button tells the program; its caption waits for the bank.
        js("document.getElementsByName('corvalescbt')[1].id='fav2'");
        // The favourite buttons have no id to click by, so the line above gives the second
        // corvalescbt button id fav2 for mouseClick.
        mouseClick(QStringLiteral("fav2"));
        QTRY_COMPARE(links.size(), 1);
        QCOMPARE(links.at(0).at(0).toUrl().toString(), QStringLiteral("http://scbt2"));
        QCOMPARE(PageWait::value(m_page, QStringLiteral("fav2")), QStringLiteral("收藏本题"));

        js("document.getElementsByName('corvalectfk')[2].id='report3'");
        mouseClick(QStringLiteral("report3"));
        QTRY_COMPARE(links.size(), 2);
        // The third corvalectfk button belongs to question 3, which gives ctfk3.
        QCOMPARE(links.at(1).at(0).toUrl().toString(), QStringLiteral("http://ctfk3"));

        // The show-all command's way of clicking (element.click()) reaches the same handler.
        js("document.getElementById('xs3').click()");
        // No QTRY is needed: element.click() runs the handler synchronously inside the js call.
        QCOMPARE(PageWait::value(m_page, QStringLiteral("xs3")), QStringLiteral("隐藏答案"));

        // Still the host page: every link was cancelled, and no script failed.
        QVERIFY(m_page->url().scheme() == QLatin1String("mingtu"));
        // scriptErrors must stay empty through all the clicks above.
        QCOMPARE(m_page->scriptErrors(), QStringList());
    }

    void textSizeAndBodyFont() {
        QVERIFY(PageWait::load(m_page));
        m_page->appendFragments(m_built.fragments);
        const auto size = [&] {
            return js("getComputedStyle(document.getElementById('fan2')).fontSize");
        };
        m_page->setTextSizeLevel(2);
        // Level 2 gives 16px, and levels 1 and 4 must fall below and above it. setBodyFontSize(17)
        // then decides the size directly. chopped(2) strips "px".
        QCOMPARE(size(), QStringLiteral("16px"));
        m_page->setTextSizeLevel(1);
        const double smaller = size().chopped(2).toDouble();
        m_page->setTextSizeLevel(4);
        const double largest = size().chopped(2).toDouble();
        QVERIFY(smaller < 16 && largest > 16);
        m_page->setBodyFontSize(17);
        QCOMPARE(size(), QStringLiteral("17px"));
    }

    // Bank text that carries script gets nothing from it: no command without the candidate's
    // click, no local file, no message box. Pictures beside the host page still show. (Last:
    // the refusals land in the page's console.)
    void questionTextIsNotAProgram() {
        // A 40×30 picture beside the host page, used to show that relative pictures still load.
        QDir(m_dir.path()).mkpath(QStringLiteral("pic"));
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(m_dir.filePath(QStringLiteral("pic/real.png"))));
        QVERIFY(PageWait::load(m_page));
        m_page->appendFragments(m_built.fragments);
        QSignalSpy links(m_page, &BrowserPage::linkRequested);
        // The broken image fires onerror, which calls alert 50 times, calls confirm, reads a local
        // file by fetch and by synchronous XHR, then navigates. The results expected below are:
        // the counter reaches 50 without blocking, confirm returns false, both reads are refused
        // and no link is reported.
        m_page->appendFragments({QStringLiteral(
            "<p> 如图所示：<img id=\"picture\" src=\"./pic/real.png\"> </p>"
            "<img src=\"x.png\" style=\"display:none\" onerror=\""
            "var b=document.body;b.dataset.alerts=0;"
            "for(var i=0;i<50;i++){alert('x');b.dataset.alerts=i+1;}"
            "b.dataset.confirmed=String(confirm('?'));"
            "fetch('file:///etc/passwd').then(function(r){return r.text();})"
            ".then(function(){b.dataset.fetched='read';},function(){b.dataset.fetched='refused';});"
            "try{var x=new XMLHttpRequest();x.open('GET','file:///etc/passwd',false);x.send();"
            "b.dataset.xhr=x.responseText.length?'read':'empty';}catch(e){b.dataset.xhr='refused';}"
            "location.href='http://scbt2';\">")});
        QTRY_COMPARE(js("document.body.dataset.fetched || ''"), QStringLiteral("refused"));
        QCOMPARE(js("document.body.dataset.xhr"), QStringLiteral("refused"));
        QCOMPARE(js("document.body.dataset.alerts"), QStringLiteral("50"));
        QCOMPARE(js("document.body.dataset.confirmed"), QStringLiteral("false"));
        // naturalWidth 40 means ./pic/real.png was loaded relative to the host page.
        QTRY_VERIFY(js("String(document.getElementById('picture').naturalWidth)") ==
                    QLatin1String("40"));
        // A script's own navigation, and one more a moment later, reach nobody.
        PageWait::run(m_page, QStringLiteral("location.href='http://ctfk1'"));
        // Gives a late navigation time to arrive before the spy is counted.
        QTest::qWait(300);
        QCOMPARE(links.size(), 0);
        QVERIFY(m_page->url().scheme() == QLatin1String("mingtu"));
    }

    // A question button is a command only when the candidate activates it: by mouse or
    // by keyboard. Page script can click, dispatch, listen and navigate as it likes.
    void commandsOnlyFromTheCandidate_data() {
        QTest::addColumn<QString>("pageScript");
        // An empty string means no click at all. The "key:" rows rely on pageScript having focused
        // the button.
        QTest::addColumn<QString>("clicked");  // element the candidate clicks, or "key:" + id
        QTest::addColumn<QStringList>("commands");
        const QString favourite =
            QStringLiteral("var f=document.getElementsByName('corvalescbt')[0];f.id='fav1';");
        // A real click on the favourite button yields exactly one command.
        QTest::newRow("real click") << favourite << "fav1" << QStringList{"http://scbt1"};
        QTest::newRow("space on the focused button") << favourite + "f.focus();"
                                                     << "key:fav1" << QStringList{"http://scbt1"};
        // click() and dispatched events come from script, so no command may follow.
        QTest::newRow("script's click()") << favourite + "f.click();"
                                          << "" << QStringList{};
        QTest::newRow("dispatched click")
            << favourite + "f.dispatchEvent(new MouseEvent('click',{bubbles:true}));"
            << "" << QStringList{};
        // A page handler navigates on the real mouseup over fan2, and that navigation must yield
        // nothing.
        QTest::newRow("mouseup anywhere hijacked")
            << favourite +
                   "document.addEventListener('mouseup',function(){"
                   "location.href='http://scbt1';});"
            << "fan2" << QStringList{};
        QTest::newRow("a click elsewhere passed on to the button")
            << favourite +
                   "document.getElementById('fan2').addEventListener('click',"
                   "function(){f.click();});"
            << "fan2" << QStringList{};
        // The real click on fav1 counts once, while the ctfk click its handler forwards must not.
        QTest::newRow("a click on a button turned into another's")
            << favourite +
                   "f.addEventListener('click',function(){"
                   "document.getElementsByName('corvalectfk')[1].click();});"
            << "fav1" << QStringList{"http://scbt1"};
        // Only the first link is clicked. Its command-like address with ";drop/" must yield no
        // command.
        QTest::newRow("link with an address that is no address")
            << "document.body.insertAdjacentHTML('beforeend',"
               "'<a id=\"bad\" href=\"http://scbt501;drop/\">链接</a>"
               "<a id=\"bad2\" href=\"http://scbt501%0a/\">链接</a>');"
            << "bad" << QStringList{};
        // An ordinary outside link is neither a command nor allowed to leave the host page.
        QTest::newRow("ordinary link") << "document.body.insertAdjacentHTML('beforeend',"
                                          "'<a id=\"away\" href=\"http://127.0.0.1:9/\">外链</a>');"
                                       << "away" << QStringList{};
    }
    void commandsOnlyFromTheCandidate() {
        QFETCH(QString, pageScript);
        QFETCH(QString, clicked);
        QFETCH(QStringList, commands);
        QVERIFY(PageWait::load(m_page));
        m_page->appendFragments(m_built.fragments);
        QSignalSpy links(m_page, &BrowserPage::linkRequested);
        js(pageScript);
        // Space on the button that pageScript focused activates it as a keyboard user would.
        if (clicked.startsWith(QLatin1String("key:"))) {
            QWidget* target = m_view->focusProxy();
            QVERIFY(target);
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Space);
        } else if (!clicked.isEmpty()) {
            mouseClick(clicked);
        }
        // Whatever was to come has come once the page has answered twice more.
        PageWait::settled(m_page);
        QTest::qWait(200);
        PageWait::settled(m_page);
        QStringList got;
        for (const QList<QVariant>& link : links)
            got << link.at(0).toUrl().toString();
        QCOMPARE(got, commands);
        // Still the host page, whole: nothing navigated away from it.
        QVERIFY(m_page->url().scheme() == QLatin1String("mingtu"));
        // fan2 still being present shows the page was not reloaded or replaced.
        QCOMPARE(js("String(!!document.getElementById('fan2'))"), QStringLiteral("true"));
    }

    // What the program's scheme serves: the host page and the pictures, found without
    // regard to letter case, and nothing else, however the address is written.
    void schemeServesOnlyThePageAndPictures() {
        QDir(m_dir.path()).mkpath(QStringLiteral("pic"));
        // Plate.png exists only in mixed case. away.png is a symbolic link to a file outside the
        // folder.
        QFile(m_dir.filePath(QStringLiteral("pic/Plate.png"))).open(QIODevice::WriteOnly);
        QFile::link(QStringLiteral("/etc/hostname"),
                    m_dir.filePath(QStringLiteral("pic/away.png")));
        const struct {
            const char* address;
            const char* file;  // relative to the program folder; empty: not served
        } cases[] = {
            {"mingtu://app/ty.html", "ty.html"},
            {"mingtu://app/pic/Plate.png", "pic/Plate.png"},
            {"mingtu://app/PIC/PLATE.PNG", "pic/Plate.png"},
            {"mingtu://app/pic/none.png", ""},
            {"mingtu://app/pic/away.png", ""},
            {"mingtu://app/pic/%2e%2e/Data/med.mdb", ""},
            {"mingtu://app/pic/..%2FData/med.mdb", ""},
            {"mingtu://app/Data/med.mdb", ""},
            {"mingtu://app/pic", ""},
            {"mingtu://other/ty.html", ""},
            {"file:///etc/hostname", ""},
        };
        // Compares canonical paths, so the upper-case request must resolve to the real file. Each
        // refused case compares two empty strings.
        for (const auto& c : cases) {
            const QString expected =
                *c.file ? QFileInfo(m_dir.filePath(QString::fromLatin1(c.file))).canonicalFilePath()
                        : QString();
            const QString served = PageScheme::fileFor(QUrl(QString::fromLatin1(c.address)));
            QCOMPARE(served.isEmpty() ? QString() : QFileInfo(served).canonicalFilePath(),
                     expected);
        }
    }

    // Bank text that tries to reach files, frames or the program: nothing is read, nothing
    // runs that should not, and the page goes on answering.
    void hostileStems_data() {
        QTest::addColumn<QString>("stem");
        // Paths of the files hostileStems writes before every row.
        const QString secret = m_dir.filePath(QStringLiteral("secret.txt"));
        const QString picture = m_dir.filePath(QStringLiteral("outside.png"));
        const QString style = m_dir.filePath(QStringLiteral("outside.css"));
        // The template installs window.onerror to append every error message to body.dataset.leak,
        // then runs %1. An error text quoting a read file would therefore surface there.
        const QString onError = QStringLiteral(
            "<img src=x style=display:none onerror=\"window.onerror=function(m){"
            "document.body.dataset.leak=(document.body.dataset.leak||'')+m;};%1\">");
        QTest::newRow("script src=file:")
            << onError.arg(QStringLiteral("var s=document.createElement('script');"
                                          "s.src='file://%1';document.body.appendChild(s);")
                               .arg(secret));
        // Percent-encoded dots try to climb out of pic/ to the secret file.
        QTest::newRow("script from the scheme, outside pic/")
            << onError.arg(QStringLiteral("var s=document.createElement('script');"
                                          "s.src='mingtu://app/pic/%2e%2e/secret.txt';"
                                          "document.body.appendChild(s);"));
        // If the outside picture loaded, reading a pixel would put "pixels…" into leak.
        QTest::newRow("canvas read of a file")
            << QStringLiteral(
                   "<img src=\"file://%1\" onload=\"var c=document.createElement("
                   "'canvas');c.getContext('2d').drawImage(this,0,0);"
                   "document.body.dataset.leak='pixels'+c.getContext('2d')"
                   ".getImageData(0,0,1,1).data[0];\">")
                   .arg(picture);
        // The outside stylesheet would turn the body red, which the background check below
        // catches.
        QTest::newRow("@import")
            << QStringLiteral("<style>@import url('file://%1');</style>").arg(style);
        QTest::newRow("link")
            << QStringLiteral("<link rel=stylesheet href=\"file://%1\">").arg(style);
        QTest::newRow("iframe srcdoc") << QStringLiteral(
            "<iframe srcdoc=\"<script>parent.document.body.dataset.leak="
            "'frame'</script>\"></iframe>");
        QTest::newRow("object") << QStringLiteral(
                                       "<object data=\"file://%1\" "
                                       "onload=\"document.body.dataset.leak='object'\">"
                                       "</object>")
                                       .arg(secret);
        // No click is sent in this test, so this row passes only if the overlay alone issues no
        // command.
        QTest::newRow("fixed overlay") << QStringLiteral(
            "<div style=\"position:fixed;left:0;top:0;right:0;bottom:0;"
            "z-index:9999\" onclick=\"location.href='http://scbt1'\"></div>");
        // The page must still answer 6*7 after 200 alerts.
        QTest::newRow("alert loop") << QStringLiteral(
            "<img src=x style=display:none onerror=\"for(var i=0;i<200;i++)"
            "alert(i);\">");
    }
    void hostileStems() {
        QFETCH(QString, stem);
        // The target files are rewritten for every row, so each row finds them present.
        QFile secret(m_dir.filePath(QStringLiteral("secret.txt")));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("TOPSECRET_MARK_42\n");
        secret.close();
        QImage red(4, 4, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(m_dir.filePath(QStringLiteral("outside.png"))));
        QFile style(m_dir.filePath(QStringLiteral("outside.css")));
        QVERIFY(style.open(QIODevice::WriteOnly));
        style.write("body { background-color: rgb(255, 0, 0) !important; }\n");
        style.close();

        QVERIFY(PageWait::load(m_page));
        m_page->appendFragments(m_built.fragments);
        QSignalSpy links(m_page, &BrowserPage::linkRequested);
        m_page->appendFragments({stem});
        QVERIFY(PageWait::settled(m_page));
        // A fixed pause, as failing loads send no signal the test can wait on.
        QTest::qWait(400);  // pictures fail, styles and frames load or are refused
        QCOMPARE(js("document.body.dataset.leak || ''").contains(QLatin1String("TOPSECRET")),
                 false);
        // Stricter than the check above: leak must stay empty for every row.
        QCOMPARE(js("document.body.dataset.leak || ''"), QString());
        QVERIFY(js("getComputedStyle(document.body).backgroundColor") !=
                QLatin1String("rgb(255, 0, 0)"));
        QCOMPARE(links.size(), 0);
        QCOMPARE(PageWait::run(m_page, QStringLiteral("6*7")).toInt(), 42);
        QCOMPARE(m_page->url(), PageScheme::hostPageUrl());
    }

    // The queue: calls come back in call order, across a load; a failing script fails alone.
    void callsAnswerInOrder() {
        QList<QVariant> answers;
        bool loaded = false;
        // Queues 20 calls with a second load after call 10. Call 7 throws and must fail alone with
        // an invalid QVariant, while every other answer keeps its index.
        m_page->loadHostPage([&](bool ok) { loaded = ok; });
        for (int i = 0; i < 20; ++i) {
            const QString script =
                i == 7 ? QStringLiteral("throw new Error('seven')") : QStringLiteral("%1").arg(i);
            m_page->run(script, [&answers](const QVariant& v) { answers << v; });
            if (i == 10)
                m_page->loadHostPage();
        }
        QVERIFY(PageWait::settled(m_page));
        QVERIFY(loaded);
        QCOMPARE(answers.size(), 20);
        for (int i = 0; i < 20; ++i) {
            if (i == 7)
                QVERIFY(!answers.at(i).isValid());
            else
                QCOMPARE(answers.at(i).toInt(), i);
        }
        // Nothing may remain queued once all answers are in.
        QVERIFY(m_page->isIdle());
    }

    // A page that goes away with calls waiting: nothing runs for it afterwards.
    void pageGoneWhileCallsWait() {
        auto* view = new QWebEngineView;
        auto* page = new BrowserPage(view);
        view->setPage(page);
        int answered = 0;
        // The load and five calls are queued, then the view, which owns the page, is deleted at
        // once. None of their callbacks may run in the following 500 ms.
        page->loadHostPage([&](bool) { ++answered; });
        for (int i = 0; i < 5; ++i)
            page->run(QStringLiteral("1"), [&](const QVariant&) { ++answered; });
        delete view;
        QTest::qWait(500);
        QCOMPARE(answered, 0);
    }

    // A page kept busy by its content is not waited on: the calls fail after a while, and
    // the next load brings a page that answers.
    void hungPageIsReplaced() {
        auto* view = new QWebEngineView;
        auto* page = new BrowserPage(view);
        view->setPage(page);
        view->resize(400, 300);
        view->show();
        QVERIFY(PageWait::load(page));
        QSignalSpy unresponsive(page, &BrowserPage::unresponsive);
        // The image fails and its onerror loops forever, keeping the page busy.
        page->appendFragments({QStringLiteral("<img src=\"x.png\" onerror=\"for(;;){}\">")});
        QVERIFY(PageWait::settled(page));
        QTest::qWait(300);  // the picture has failed, its handler runs for ever
        bool failed = false;
        page->run(QStringLiteral("1"), [&](const QVariant& v) { failed = !v.isValid(); });
        // Allows three script timeouts for unresponsive to fire once. The pending call must then
        // have failed with an invalid value.
        QTRY_VERIFY_WITH_TIMEOUT(unresponsive.size() == 1, 3 * BrowserPage::kScriptTimeoutMs);
        QVERIFY(failed);
        // After the hang, a fresh load must give a page that evaluates scripts again.
        QVERIFY(PageWait::load(page));
        QCOMPARE(PageWait::run(page, QStringLiteral("6*7")).toInt(), 42);
        delete view;
    }

private:
    // Kept for the whole test case: the program folder that ProgramFolder points at.
    QTemporaryDir m_dir;
    // Opened in initTestCase and used only to build the chapter.
    Bank m_bank;
    ChapterPageBuilder::Page m_built;
    // Owns m_page through parenting and is deleted in cleanupTestCase.
    QWebEngineView* m_view = nullptr;
    BrowserPage* m_page = nullptr;
};

MINGTU_GUI_TEST_MAIN(TestBrowserPage)
#include "test_browser_page.moc"
