#pragma once

#include <QList>
#include <QObject>
#include <functional>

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

    // Queued behind the practice view's other commands.
    void submit();
    // Grades the page on display and stores the test, then calls `done`: `graded` false
    // when it failed (the candidate was told), else the questions this test made wrong.
    void gradePage(std::function<void(bool graded, const QList<int>& newlyWrong)> done);
    void setResultFillDelay(int ms) { m_resultFillDelay = ms; }

signals:
    // A graded test has been stored: the record and the daily review have changed.
    void stored();

private:
    void showResult(const QList<int>& newlyWrong);

    Bank& m_bank;
    Prompts& m_prompts;
    PracticeView& m_practice;
    QWidget* m_window;
    int m_resultFillDelay = 100;
};
