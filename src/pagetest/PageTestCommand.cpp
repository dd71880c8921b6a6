/*
 * Runs the submit path: submit queues a job on the practice view's command queue, the job grades
 * the page through gradePage, and a graded test opens the result window and then asks about the
 * wrong-question bank. The page is marked not ready while grading; gradePage's failure paths
 * restore it, and for a graded test showResult restores it after the result window closes. Each
 * path calls its done callback once, which lets the queue go on.
 */
#include "pagetest/PageTestCommand.h"

#include "bank/BankError.h"
#include "pages/PracticeView.h"
#include "pages/WrongQuestionBank.h"
#include "pagetest/PageGrader.h"
#include "pagetest/ResultWindow.h"
#include "ui/BrowserPage.h"
#include "ui/Prompts.h"

PageTestCommand::PageTestCommand(Bank& bank, Prompts& prompts, PracticeView& practice,
                                 QWidget* window)
    : QObject(window), m_bank(bank), m_prompts(prompts), m_practice(practice), m_window(window) {}

void PageTestCommand::gradePage(
    std::function<void(bool graded, const QList<int>& newlyWrong)> done) {
    m_practice.setLinkHandled(true);
    m_practice.setPageReady(false);
    PageGrader::Plan plan;
    try {
        // A review page is planned from its list of review questions, any other view from the
        // current chapter and view mode.
        plan = m_practice.viewMode() == ViewMode::Review
                   ? PageGrader::planReview(m_bank, m_practice.reviewQuestions())
                   : PageGrader::plan(m_bank, m_practice.currentChapterId(), m_practice.viewMode());
    } catch (const BankError& e) {
        m_practice.setPageReady(true);
        m_prompts.error(e.message());
        done(false, {});
        return;
    }
    BrowserPage* page = m_practice.page();
    // The plan is captured by value because the callback runs after gradePage has returned.
    page->readInputs(plan.elementIds(),
                     [this, page, plan, done](bool read, const PageInputs& inputs) {
                         if (!read) {
                             // A page that did not answer is never graded: every question would
                             // count as unanswered. The page has been replaced and the candidate
                             // told why.
                             m_practice.setPageReady(true);
                             done(false, {});
                             return;
                         }
                         try {
                             // If grading throws, store never runs and nothing of the test is
                             // written.
                             const PageGrader::Result result = PageGrader::grade(plan, inputs);
                             const QList<int> added = PageGrader::store(m_bank, result);
                             QStringList stems;
                             for (int id : result.wrong)
                                 stems << QStringLiteral("fan%1").arg(id);
                             page->setColors(stems, QStringLiteral("red"));
                             // Emitted before done, after the test has been stored.
                             emit stored();
                             done(true, added);
                         } catch (const BankError& e) {
                             // Nothing of the test is stored; the page stays as the candidate left
                             // it.
                             m_practice.setPageReady(true);
                             m_prompts.error(e.message());
                             done(false, {});
                         }
                     });
}

void PageTestCommand::submit() {
    m_practice.commands().post([this](CommandQueue::Done done) {
        // With no page there is nothing to grade; done is called at once so the queue is not held
        // up.
        if (!m_practice.hasPage()) {
            done();
            return;
        }
        gradePage([this, done](bool graded, const QList<int>& newlyWrong) {
            if (graded)
                showResult(newlyWrong);
            // Called after showResult and its modal dialogs return, so the next queued command
            // waits for the candidate.
            done();
        });
    });
}

void PageTestCommand::showResult(const QList<int>& newlyWrong) {
    {
        // The inner scope destroys the result window before the page is made ready and the
        // question is asked.
        ResultWindow result(m_bank, m_prompts, m_resultFillDelay, m_window);
        // Once the score table is shown, the practice page reveals every answer.
        result.setOnFilled([this] { m_practice.showAllAnswers(true); });
        result.exec();
    }
    m_practice.setPageReady(true);
    // In the wrong-questions view the question is not asked, and the newly wrong questions stay in
    // the bank.
    if (m_practice.viewMode() == ViewMode::WrongQuestions)
        return;
    // Answering no removes only the questions this test newly added.
    if (!m_prompts.ask(QStringLiteral("提示"), QStringLiteral("您是否把这次的错题放到错题题库中？"),
                       Prompts::Buttons::YesNo, Prompts::Icon::Question))
        WrongQuestionBank::remove(m_bank, newlyWrong);  // earlier members stay
}
