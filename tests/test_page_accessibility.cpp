#include "GuiTestMain.h"
#include "PageWait.h"
#include "TestSupport.h"
#include "bank/Bank.h"
#include "core/ProgramFolder.h"
#include "pages/ChapterPageBuilder.h"
#include "pages/Fragments.h"
#include "ui/BrowserPage.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

namespace {
// A script world of the test's own for the checker: neither the page's nor the program's.
constexpr quint32 kCheckerWorld = QWebEngineScript::UserWorld + 7;

// Copies a folder's files, and those of its subfolders, into another.
void copyTree(const QString& from, const QString& to) {
    QDir source(from);
    QDir().mkpath(to);
    for (const QFileInfo& entry :
         source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir())
            copyTree(entry.filePath(), target);
        else
            QFile::copy(entry.filePath(), target);
    }
}

// One question as the chapter page writes it, with markup in an option's text: a word in
// bold, a link and a button. Radio buttons and a check box side by side, so that both kinds
// are tried on one page.
const QString kStem = QStringLiteral("题干文字");
QStringList handMadeQuestion() {
    const QString question = QStringLiteral("900");
    return {Fragments::stem(question, 1, kStem),
            Fragments::lineBreak(),
            Fragments::lineBreak(),
            Fragments::optionLine(Fragments::radioOption(
                QStringLiteral("901"), question, QStringLiteral("A"),
                QStringLiteral("甲<b id=\"bold\">粗体</b><a id=\"link\" href=\"http://x/\">链接</a>"
                               "<button id=\"inner\" type=\"button\">按钮</button>"))),
            Fragments::lineBreak(),
            Fragments::optionLine(Fragments::radioOption(
                QStringLiteral("902"), question, QStringLiteral("B"), QStringLiteral("乙项文字"))),
            Fragments::lineBreak(),
            Fragments::optionLine(Fragments::checkBoxOption(
                QStringLiteral("903"), question, QStringLiteral("C"), QStringLiteral("丙项文字"))),
            Fragments::answerBlock(question, QStringLiteral("A"), QString(), false)};
}
}  // namespace

// The question pages for a candidate who cannot see them or who clicks the words: the sample
// bank's chapters checked by axe in the real browser, every answer input named, and an
// option's text ticking its option as the candidate's own answer.
class TestPageAccessibility : public QObject {
    Q_OBJECT
private:
    QVariant js(const QString& script, quint32 world = QWebEngineScript::MainWorld) {
        return PageWait::run(m_page, script, world);
    }
    QStringList chapter(const QString& name) {
        QSqlQuery q = m_bank.exec(QStringLiteral("select id from tree where nodename=?"), {name});
        if (!q.next())
            return {};
        ChapterPageBuilder::Page page;
        ChapterPageBuilder(m_bank).build(q.value(0).toInt(), ViewMode::ExerciseSet, page);
        return page.fragments;
    }
    // The centre of what a script expression yields (an element or a range), scrolled into
    // view, in the view's coordinates.
    QPoint centreOf(const QString& expression) {
        const QString xy =
            js(QStringLiteral(
                   "(function(){var o=%1;"
                   "(o.scrollIntoView?o:o.startContainer.previousSibling).scrollIntoView();"
                   "var r=o.getBoundingClientRect();"
                   "return Math.round(r.left+r.width/2)+','+Math.round(r.top+r.height/"
                   "2);})()")
                   .arg(expression))
                .toString();
        const QStringList parts = xy.split(',');
        if (parts.size() != 2)
            return {};
        return {parts[0].toInt(), parts[1].toInt()};
    }
    // The text node right after an input: the start of its option text.
    static QString textAfter(const QString& id) {
        return QStringLiteral(
                   "(function(){var r=document.createRange();"
                   "r.selectNodeContents(document.getElementById('%1').nextSibling);"
                   "return r;})()")
            .arg(id);
    }
    void click(const QPoint& at) {
        QWidget* target = m_view->focusProxy();
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
    }
    bool checked(const QString& id) { return PageWait::checked(m_page, id); }
    // A short while for a tick or a report that should not come.
    void settle() {
        QTest::qWait(300);
        QVERIFY(PageWait::settled(m_page));
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        const QString built = QStringLiteral(MINGTU_PROGRAM_DIR);
        QDir(m_dir.path()).mkpath(QStringLiteral("Data"));
        QVERIFY(QFile::copy(built + QStringLiteral("/Data/med.mdb"),
                            m_dir.filePath(QStringLiteral("Data/med.mdb"))));
        QVERIFY(
            QFile::copy(TestSupport::hostPagePath(), m_dir.filePath(QStringLiteral("ty.html"))));
        copyTree(built + QStringLiteral("/pic"), m_dir.filePath(QStringLiteral("pic")));
        ProgramFolder::setRoot(m_dir.path());
        m_bank.open(m_dir.filePath(QStringLiteral("Data/med.mdb")));

        QFile axe(QStringLiteral(MINGTU_AXE_SCRIPT));
        QVERIFY2(axe.open(QIODevice::ReadOnly),
                 qPrintable(QStringLiteral("%1 is missing: scripts/setup.sh installs it with npm")
                                .arg(axe.fileName())));
        m_axe = QString::fromUtf8(axe.readAll());

        m_view = new QWebEngineView;
        m_page = new BrowserPage(m_view);
        m_view->setPage(m_page);
        m_view->resize(1000, 700);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view));
    }
    void cleanupTestCase() { delete m_view; }

    void axeFindsNothingSerious_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("single, multiple and case questions") << QStringLiteral("慢性阻塞性肺疾病");
        QTest::newRow("matching questions and a picture") << QStringLiteral("心律失常");
    }
    void axeFindsNothingSerious() {
        QFETCH(QString, name);
        const QStringList fragments = chapter(name);
        QVERIFY2(!fragments.isEmpty(), qPrintable(name));
        QVERIFY(PageWait::load(m_page));
        m_page->appendFragments(fragments);
        QVERIFY(PageWait::settled(m_page));

        // The chapter has what the row promises.
        const QString kinds =
            js(QStringLiteral("['radio','checkbox'].map(function(t){return "
                              "document.querySelectorAll('input[type='+t+']').length;})"
                              ".concat([document.querySelectorAll('select').length])"
                              ".join()"))
                .toString();
        const QStringList counts = kinds.split(',');
        QCOMPARE(counts.size(), 3);
        if (name == QStringLiteral("心律失常"))
            QVERIFY2(counts[2].toInt() > 0, qPrintable(kinds));
        else
            QVERIFY2(counts[0].toInt() > 0 && counts[1].toInt() > 0, qPrintable(kinds));

        // Each tick box is named by its option text ("A:…"), each drop-down by its line
        // ("1.2. …"): what a screen reader says for it.
        const QString unnamed =
            js(QStringLiteral(
                   "Array.from(document.querySelectorAll('input[type=radio],input[type=checkbox]'))"
                   ".filter(function(e){var n=e.getAttribute('aria-label')||'';"
                   "return n.indexOf(e.value+':')!==0||n.length<3;})"
                   ".concat(Array.from(document.querySelectorAll('select')).filter(function(e){"
                   "return !/^\\d+\\.\\d+\\. \\S/.test(e.getAttribute('aria-label')||'');}))"
                   ".map(function(e){return e.id+'='+e.getAttribute('aria-label');}).join(' | ')"))
                .toString();
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed));

        // axe, in a world of its own; it answers later, so the result is waited for.
        QVERIFY(js(m_axe + QStringLiteral(";typeof axe"), kCheckerWorld) ==
                QStringLiteral("object"));
        js(QStringLiteral("window.checked=null;axe.run(document,{resultTypes:['violations']})"
                          ".then(function(r){window.checked=JSON.stringify(r.violations.map("
                          "function(v){return {id:v.id,impact:v.impact,nodes:v.nodes.length,"
                          "first:v.nodes[0]?v.nodes[0].html.slice(0,160):''};}));},"
                          "function(e){window.checked='failed: '+e;});"),
           kCheckerWorld);
        QString result;
        QVERIFY(PageWait::until(
            [&] {
                result = js(QStringLiteral("window.checked"), kCheckerWorld).toString();
                return !result.isEmpty();
            },
            60000));
        QVERIFY2(!result.startsWith(QStringLiteral("failed")), qPrintable(result));

        QStringList serious, all;
        for (const QJsonValue& v : QJsonDocument::fromJson(result.toUtf8()).array()) {
            const QJsonObject o = v.toObject();
            const QString line =
                QStringLiteral("%1 (%2): %3 element(s), e.g. %4")
                    .arg(o[QStringLiteral("id")].toString(), o[QStringLiteral("impact")].toString())
                    .arg(o[QStringLiteral("nodes")].toInt())
                    .arg(o[QStringLiteral("first")].toString());
            all << line;
            const QString impact = o[QStringLiteral("impact")].toString();
            if (impact == QLatin1String("critical") || impact == QLatin1String("serious"))
                serious << line;
        }
        qInfo("%s: axe found %lld kind(s) of violation%s%s", qPrintable(name),
              qlonglong(all.size()), all.isEmpty() ? "" : ":\n  ",
              qPrintable(all.join(QStringLiteral("\n  "))));
        QVERIFY2(serious.isEmpty(), qPrintable(serious.join(QStringLiteral("\n"))));
        QCOMPARE(m_page->scriptErrors(), QStringList());
    }

    // Content the exam room puts in later, replacing what was there, is named as well.
    void laterContentIsNamed() {
        QVERIFY(PageWait::load(m_page));
        m_page->replaceContent(handMadeQuestion(), {}, {}, 3);
        QVERIFY(PageWait::settled(m_page));
        QCOMPARE(js(QStringLiteral("document.getElementById('901').getAttribute('aria-label')")),
                 QVariant(QStringLiteral("A:甲粗体链接")));
        QCOMPARE(js(QStringLiteral("document.getElementById('902').getAttribute('aria-label')")),
                 QVariant(QStringLiteral("B:乙项文字")));
        const QString select = Fragments::sharedStem(
            2, 3, Fragments::dropDownLine(QStringLiteral("77"), 4, QStringLiteral("配伍题干")));
        m_page->replaceContent({select, Fragments::lineBreak()}, {}, {}, 4);
        QVERIFY(PageWait::settled(m_page));
        QCOMPARE(js(QStringLiteral("document.getElementById('a77').getAttribute('aria-label')")),
                 QVariant(QStringLiteral("2.3. 配伍题干")));
        // A question's picture is named as one; a name or text the bank's own markup gives
        // stays.
        m_page->appendFragments({Fragments::picture(QStringLiteral("pic/none.png")),
                                 QStringLiteral("<input type=\"checkbox\" id=\"own\" "
                                                "aria-label=\"自带\">C:别的"),
                                 QStringLiteral("<img id=\"described\" alt=\"心电图\">")});
        QVERIFY(PageWait::settled(m_page));
        QCOMPARE(js(QStringLiteral("document.images[0].getAttribute('aria-label')")),
                 QVariant(QStringLiteral("试题图片")));
        QCOMPARE(js(QStringLiteral("document.getElementById('own').getAttribute('aria-label')")),
                 QVariant(QStringLiteral("自带")));
        QCOMPARE(
            js(QStringLiteral("document.getElementById('described').hasAttribute('aria-label')")),
            QVariant(false));
    }

    // The candidate's click on an option's text is the candidate's answer, told to the
    // program with the page's inputs as they now stand; the same words clicked by page
    // script, or other places clicked, tick nothing.
    void optionTextTicksItsOption() {
        QVERIFY(PageWait::load(m_page));
        m_page->replaceContent(handMadeQuestion(), {}, {}, 9);
        QVERIFY(PageWait::settled(m_page));
        QSignalSpy told(m_page, &BrowserPage::inputsChanged);

        // Page script clicks the tick boxes themselves: ticked, but not by the candidate, so
        // the program hears nothing.
        js(
            QStringLiteral("document.getElementById('903').click();"
                           "document.getElementById('902').click()"));
        settle();
        QVERIFY(checked(QStringLiteral("903")));
        QVERIFY(checked(QStringLiteral("902")));
        js(
            QStringLiteral("document.getElementById('903').click();"
                           "document.getElementById('902').checked=false"));
        settle();
        QCOMPARE(told.size(), 0);

        // Page script clicks the text, or makes a click event at its place: nothing.
        js(QStringLiteral("document.getElementById('bold').click()"));
        const QPoint text = centreOf(textAfter(QStringLiteral("903")));
        QVERIFY(!text.isNull());
        js(QStringLiteral("document.elementFromPoint(%1,%2).dispatchEvent(new MouseEvent('click',"
                          "{bubbles:true,clientX:%1,clientY:%2}))")
               .arg(text.x())
               .arg(text.y()));
        settle();
        QVERIFY(!checked(QStringLiteral("901")));
        QVERIFY(!checked(QStringLiteral("903")));

        // The candidate clicks the link and the button inside the text, the stem, the empty
        // line after a text: nothing.
        for (const QString& place : {QStringLiteral("document.getElementById('link')"),
                                     QStringLiteral("document.getElementById('inner')"),
                                     QStringLiteral("document.getElementById('fan900')")}) {
            click(centreOf(place));
            settle();
            QVERIFY2(!checked(QStringLiteral("901")), qPrintable(place));
        }
        click(QPoint(m_view->width() - 40, text.y()));
        settle();
        QVERIFY(!checked(QStringLiteral("903")));
        QCOMPARE(told.size(), 0);

        // The candidate clicks the text of C: ticked, and the program told with every input.
        click(text);
        QTRY_COMPARE(told.size(), 1);
        QCOMPARE(told.at(0).at(0).toInt(), 9);
        const PageInputs states = told.at(0).at(1).value<PageInputs>();
        QCOMPARE(states.value(QStringLiteral("903")).checked, true);
        QCOMPARE(states.value(QStringLiteral("903")).value, QStringLiteral("C"));
        QCOMPARE(states.value(QStringLiteral("901")).checked, false);
        QVERIFY(states.contains(QStringLiteral("xs900")));
        // Again: a check box's text takes the tick away, as its box does.
        click(text);
        QTRY_COMPARE(told.size(), 2);
        QCOMPARE(told.at(1).at(1).value<PageInputs>().value(QStringLiteral("903")).checked, false);
        QVERIFY(!checked(QStringLiteral("903")));

        // A word in markup inside the text ticks its option too; a radio button already
        // ticked stays so and tells nothing new.
        click(centreOf(QStringLiteral("document.getElementById('bold')")));
        QTRY_COMPARE(told.size(), 3);
        QVERIFY(checked(QStringLiteral("901")));
        QCOMPARE(told.at(2).at(1).value<PageInputs>().value(QStringLiteral("901")).value,
                 QStringLiteral("A"));
        click(centreOf(textAfter(QStringLiteral("901"))));
        settle();
        QCOMPARE(told.size(), 3);
        QVERIFY(checked(QStringLiteral("901")));

        // The page's own script sees the click as on a label: click, input and change on the
        // input, in that order.
        js(
            QStringLiteral("window.seen=[];['click','input','change'].forEach(function(t){"
                           "document.getElementById('902').addEventListener(t,function(){"
                           "window.seen.push(t);});});"));
        click(centreOf(textAfter(QStringLiteral("902"))));
        QTRY_COMPARE(told.size(), 4);
        QVERIFY(checked(QStringLiteral("902")));
        QVERIFY(!checked(QStringLiteral("901")));
        QCOMPARE(js(QStringLiteral("window.seen.join()")),
                 QVariant(QStringLiteral("click,input,change")));
        QCOMPARE(m_page->scriptErrors(), QStringList());
    }

    // The candidate's own ways to an answer still reach the program: a click on the box, the
    // space bar on a check box, the arrow keys between radio buttons.
    void candidatesOwnInputsStillCount() {
        QVERIFY(PageWait::load(m_page));
        m_page->replaceContent(handMadeQuestion(), {}, {}, 5);
        QVERIFY(PageWait::settled(m_page));
        QSignalSpy told(m_page, &BrowserPage::inputsChanged);
        click(centreOf(QStringLiteral("document.getElementById('903')")));
        QTRY_COMPARE(told.size(), 1);
        QVERIFY(told.at(0).at(1).value<PageInputs>().value(QStringLiteral("903")).checked);

        QWidget* keys = m_view->focusProxy();
        QVERIFY(keys);
        keys->setFocus();
        QTest::keyClick(keys, Qt::Key_Space);
        QTRY_COMPARE(told.size(), 2);
        QVERIFY(!told.at(1).at(1).value<PageInputs>().value(QStringLiteral("903")).checked);

        click(centreOf(QStringLiteral("document.getElementById('901')")));
        QTRY_COMPARE(told.size(), 3);
        QTest::keyClick(keys, Qt::Key_Down);
        QTRY_COMPARE(told.size(), 4);
        const PageInputs states = told.at(3).at(1).value<PageInputs>();
        QVERIFY(states.value(QStringLiteral("902")).checked);
        QVERIFY(!states.value(QStringLiteral("901")).checked);
    }

private:
    QTemporaryDir m_dir;
    Bank m_bank;
    QString m_axe;
    QWebEngineView* m_view = nullptr;
    BrowserPage* m_page = nullptr;
};

MINGTU_GUI_TEST_MAIN(TestPageAccessibility)
#include "test_page_accessibility.moc"
