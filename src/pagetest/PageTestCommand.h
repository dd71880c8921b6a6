#pragma once

#include <QList>
#include <QObject>

class Bank;
class PracticeView;
class Prompts;
class QWidget;

// 提交试卷: grades the page on display, shows the result window over `window`, and asks
// whether this test's wrong answers stay in the wrong-question bank.
class PageTestCommand : public QObject {
    Q_OBJECT
public:
    PageTestCommand(Bank& bank, Prompts& prompts, PracticeView& practice, QWidget* window);

    void submit();
    // Grades the page and stores the test; false when it failed (the candidate was told).
    bool gradePage(QList<int>* newlyWrong = nullptr);
    void setResultFillDelay(int ms) { m_resultFillDelay = ms; }

private:
    Bank& m_bank;
    Prompts& m_prompts;
    PracticeView& m_practice;
    QWidget* m_window;
    int m_resultFillDelay = 100;
};
