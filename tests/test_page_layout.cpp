// What the candidate sees on the first screen of a page: the practice page at the main
// window's own size, the error report's preview, and the two score tables.

#include "GuiTestMain.h"
#include "PageWait.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "app/MainWindow.h"
#include "bank/Bank.h"
#include "core/ProgramFolder.h"
#include "pages/PreviewBuilder.h"
#include "pagetest/ScoreTable.h"
#include "services/FeedbackSender.h"
#include "services/FeedbackWindow.h"
#include "ui/BrowserPage.h"

#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

namespace {
// Two chapters' worth of five-option questions whose stems and options are as long as real
// ones; one stem wraps onto a second line at the page's width.
const char* const kBank = R"(
[part] 基础知识
[section] 呼吸系统疾病
[chapter] 慢性阻塞性肺疾病
[group 3]
q: 确立慢性阻塞性肺疾病诊断必不可少的检查是
A: 胸部X线检查
B: 胸部高分辨率CT
C: 肺功能检查
D: 动脉血气分析
E: 痰细菌培养
answer: C
explain: 吸入支气管扩张剂后FEV1/FVC<70%可确定存在持续气流受限。
q: 男性，68岁，反复咳嗽、咳痰20年，气促5年，近一周受凉后加重，夜间不能平卧，查体见桶状胸，双肺散在哮鸣音及湿啰音，为明确诊断和评估病情，下列哪项最有意义
A: 慢阻肺患者需要长期家庭氧疗的血气指征
B: 胸部高分辨率CT显示小叶中心型肺气肿
C: 肺功能检查吸入支气管扩张剂后FEV1/FVC<70%
D: 动脉血气分析提示Ⅱ型呼吸衰竭
E: 血常规提示嗜酸性粒细胞增多
answer: C
explain: 肺功能是判断气流受限的主要客观指标。
q: 第三题
A: 甲
B: 乙
C: 丙
D: 丁
E: 戊
answer: A
explain: 三
)";

class QuietSender : public FeedbackSender {
public:
    bool send(const FeedbackReport&, QString*, const std::atomic<bool>&) override { return true; }
};

// The bottom edge of an element, and the page's visible height, in CSS pixels.
struct Fit {
    double bottom = -1;
    double visible = 0;
};

Fit fit(BrowserPage* page, const QString& selector) {
    const QStringList values =
        PageWait::run(
            page, QStringLiteral("(function(){var e=document.querySelector('%1');"
                                 "return e?e.getBoundingClientRect().bottom+' '+window.innerHeight"
                                 ":'-1 0';})()")
                      .arg(selector))
            .toString()
            .split(' ');
    return {values.value(0).toDouble(), values.value(1).toDouble()};
}
}  // namespace

class TestPageLayout : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        ProgramFolder::setRoot(TestSupport::makeProgramFolder(*m_dir, QString::fromUtf8(kBank)));
        m_bank.reset(new Bank);
        m_window.reset(new MainWindow(*m_bank, m_prompts));
    }
    void cleanup() {
        m_window.reset();
        m_bank.reset();
    }

    // At the main window's own size the first screen holds two five-option questions with
    // their buttons, the second one's stem two lines long, in a size that stays readable.
    void firstScreenHoldsTwoQuestions() {
        m_window->show();
        QTRY_COMPARE(m_window->practice()->pagesBuilt(), 1);
        BrowserPage* page = m_window->practice()->page();
        const Fit second = fit(page, QStringLiteral("#xs2"));
        QVERIFY2(
            second.bottom > 0 && second.bottom <= second.visible,
            qPrintable(QStringLiteral("question 2's buttons end at %1 px, the page shows %2 px")
                           .arg(second.bottom)
                           .arg(second.visible)));
        const QStringList text =
            PageWait::run(page, QStringLiteral("(function(){var s=getComputedStyle(document.body);"
                                               "return s.fontSize+' '+s.lineHeight;})()"))
                .toString()
                .split(' ');
        const double size = text.value(0).chopped(2).toDouble();
        const double line = text.value(1).chopped(2).toDouble();
        QVERIFY2(size >= 13 && line >= 1.4 * size, qPrintable(text.join(' ')));
        // The options stay apart: each stands on its own line, a small gap between them.
        const double a =
            PageWait::run(page,
                          QStringLiteral("document.getElementById('1').getBoundingClientRect()."
                                         "top"))
                .toDouble();
        const double b =
            PageWait::run(page,
                          QStringLiteral("document.getElementById('2').getBoundingClientRect()."
                                         "top"))
                .toDouble();
        QVERIFY2(b - a >= line && b - a < 1.6 * line, qPrintable(QString::number(b - a)));
    }

    // The error report shows its question with the answer box whole, without scrolling.
    void previewShowsTheAnswerWhole() {
        QuietSender sender;
        FeedbackWindow feedback(m_prompts, sender, m_window.get());
        const PreviewBuilder::Preview preview = PreviewBuilder::build(*m_bank, 2);
        QVERIFY(preview.found);
        feedback.load(QStringLiteral("职业病"), preview.questionId, preview.questionText,
                      preview.fragments);
        feedback.present();
        QVERIFY(QTest::qWaitForWindowExposed(&feedback));
        const Fit answer = fit(feedback.preview(), QStringLiteral(".Answer"));
        QTRY_VERIFY2(
            answer.bottom > 0 && answer.bottom <= answer.visible,
            qPrintable(QStringLiteral("the answer box ends at %1 px, the preview shows %2 px")
                           .arg(answer.bottom)
                           .arg(answer.visible)));
    }

    // Both score tables, the page test's and the exam room's, are one grid of single lines.
    void scoreTablesHaveEvenBorders_data() {
        QTest::addColumn<QString>("table");
        QTest::newRow("page test")
            << ScoreTable::fragments(
                   {{QStringLiteral("A1型题"), QStringLiteral("3"), QStringLiteral("2")}})
                   .join(QString());
        // The exam room's marking table as its grading writes it.
        QTest::newRow("exam room") << QStringLiteral(
            "<br><br>  <table border=\"1\" align=\"center\"><tr> <th>题  型</th> <th>试 题 数</th>"
            "  <th> 答  对 </th>  <th> 总  分 </th>  <th> 得  分 </th>  <th>正 确 率</th> </tr> "
            "<tr align=\"center\"><td>单选题</td> <td>3</td> <td>2</td><td>3</td><td>2</td>"
            "<td>67%</td> </tr> <tr align=\"center\"><td>合  计</td> <td>3</td> <td>2</td>"
            "<td>3</td><td>2</td><td>67%</td> </tr> </table>");
    }
    void scoreTablesHaveEvenBorders() {
        QFETCH(QString, table);
        BrowserPage* page = BrowserPage::createView(nullptr);
        std::unique_ptr<QWebEngineView> view(page->view());
        QVERIFY(PageWait::load(page));
        page->appendFragments({table});
        const QString borders =
            PageWait::run(page, QStringLiteral("(function(){var t=document.querySelector("
                                               "'table[border=\"1\"]');var s=getComputedStyle(t);"
                                               "var w={};t.querySelectorAll('td,th').forEach("
                                               "function(c){var k=getComputedStyle(c);"
                                               "w[k.borderTopWidth+' '+k.borderLeftWidth]=1;});"
                                               "return s.borderCollapse+' '+Object.keys(w).join("
                                               "'|');})()"))
                .toString();
        QCOMPARE(borders, QStringLiteral("collapse 1px 1px"));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Bank> m_bank;
    ScriptedPrompts m_prompts;
    std::unique_ptr<MainWindow> m_window;
};

MINGTU_GUI_TEST_MAIN(TestPageLayout)
#include "test_page_layout.moc"
