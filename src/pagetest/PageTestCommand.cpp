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

bool PageTestCommand::gradePage(QList<int>* newlyWrong) {
    m_practice.setLinkHandled(true);
    m_practice.setPageReady(false);
    BrowserPage* page = m_practice.page();
    try {
        const PageGrader::Plan plan =
            PageGrader::plan(m_bank, m_practice.currentChapterId(), m_practice.viewMode());
        const PageGrader::Result result =
            PageGrader::grade(plan, page->readInputs(plan.elementIds()));
        const QList<int> added = PageGrader::store(m_bank, result);
        QStringList stems;
        for (int id : result.wrong)
            stems << QStringLiteral("fan%1").arg(id);
        page->setColors(stems, QStringLiteral("red"));
        if (newlyWrong)
            *newlyWrong = added;
        return true;
    } catch (const BankError& e) {
        // Nothing of the test is stored; the page stays as the candidate left it.
        m_practice.setPageReady(true);
        m_prompts.error(e.message());
        return false;
    }
}

void PageTestCommand::submit() {
    if (m_practice.busy() || m_practice.currentChapterId().isEmpty())
        return;
    QList<int> newlyWrong;
    if (!gradePage(&newlyWrong))
        return;
    {
        ResultWindow result(m_bank, m_prompts, m_resultFillDelay, m_window);
        result.setOnFilled([this] { m_practice.showAllAnswers(true); });
        result.exec();
    }
    m_practice.setPageReady(true);
    if (m_practice.viewMode() == ViewMode::WrongQuestions)
        return;
    if (!m_prompts.ask(QStringLiteral("提示"), QStringLiteral("您是否把这次的错题放到错题题库中？"),
                       Prompts::Buttons::YesNo, Prompts::Icon::Question))
        WrongQuestionBank::remove(m_bank, newlyWrong);  // earlier members stay
}
