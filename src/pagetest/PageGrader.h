#pragma once

#include "core/PageInput.h"
#include "core/ViewMode.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class Bank;
class ChapterLayout;

// Grades the practice page on display as a test: which questions the page holds, what the
// candidate answered in it, which answers are right, and what a test leaves in the bank.
class PageGrader {
public:
    struct Question {
        int id = 0;
        QString answer;
        QStringList optionIds;  // in option order; empty for a shared-option question
        bool dropDown = false;  // answered in the drop-down "a" + id
    };
    struct Group {
        QString title;
        QList<Question> questions;
    };
    // The questions of the chapter page, group by group, as the page shows them.
    struct Plan {
        int chapterId = 0;
        ViewMode mode = ViewMode::ExerciseSet;
        QList<Group> groups;
        // The page elements whose state the grading needs.
        QStringList elementIds() const;
    };
    struct GroupScore {
        QString title;
        int count = 0;
        int right = 0;
    };
    struct Result {
        int chapterId = 0;
        ViewMode mode = ViewMode::ExerciseSet;
        QList<GroupScore> scores;
        QList<int> wrong;       // in page order
        QList<int> right;       // in page order
        QList<int> unanswered;  // the wrong ones the candidate gave no answer to
    };

    static Plan plan(const Bank& bank, int chapterId, ViewMode mode);
    // The daily review's page of the given questions.
    static Plan planReview(const Bank& bank, const QList<int>& questionIds);
    // Compares every given answer, trimmed, with the stored one as exact text; an unanswered
    // question is wrong. An element the plan needs but the page lacks throws BankError: the
    // page no longer matches the bank.
    static Result grade(const Plan& plan, const PageInputs& inputs);
    // Stores one test in one transaction: clears every question's latest-test mark and the
    // score table, marks the wrong questions (wrong-question bank and latest test), writes
    // one score row per group, combines the rows of the multi-group types and adds the test
    // to the study record. Returns the questions this test newly put into the wrong-question
    // bank.
    static QList<int> store(Bank& bank, const Result& result);

private:
    static Plan planOf(const ChapterLayout& layout, int chapterId, ViewMode mode);
};
