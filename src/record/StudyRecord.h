#pragma once

#include "core/ViewMode.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <array>

class Bank;

// Writes the candidate's study record: every page test and every handed-in exam, each
// question's own history over both (answered, answered right, left unanswered) and the daily
// review's plan for the questions answered. The caller
// holds the transaction of the test's or the hand-in's own writes, so that the record and what
// it records are stored together or not at all.
class StudyRecord {
public:
    struct Answer {
        int questionId = 0;
        bool right = false;
        // False for a question left unanswered in the graded page or paper: it is kept as
        // seen, not answered, and counts neither as practised nor as wrong.
        bool answered = true;
    };
    struct Score {
        QString name;  // the question type's title, or the exam section ("a1" … "a4")
        int questions = 0;
        int right = 0;
    };
    struct PageTest {
        int chapterId = 0;
        ViewMode view = ViewMode::ExerciseSet;
        QList<Score> types;  // group by group; groups of one type are added up
        QList<Answer> answers;
    };
    struct Exam {
        std::array<int, 4> drawn{};  // single, multiple, case, matching
        int minutesUsed = 0;
        QList<Score> sections;
        QList<Answer> answers;
    };

    // Both stamp the record with the program's clock.
    static void addPageTest(Bank& bank, const PageTest& test);
    static void addExam(Bank& bank, const Exam& exam);

    // The stored name of a view.
    static QString viewName(ViewMode view);

private:
    static void addAnswers(Bank& bank, const QList<Answer>& answers, const QDateTime& moment);
    static int answeredCount(const QList<Answer>& answers);
};
