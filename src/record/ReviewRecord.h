#pragma once

#include "record/StudyRecord.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <optional>

class Bank;

// The daily review (今日复习) as the bank keeps it: which questions are in it, when each
// comes back, the log of every review and the exam date that caps them. A question enters
// when it is answered wrong in a page test or an exam; every later answer to it is a review
// (graded Again when wrong, Good when right) that plans its next one; a question left blank
// keeps its place. It leaves when its next review would fall after the exam date, or when
// the candidate takes it out of the wrong-question bank.
class ReviewRecord {
public:
    // The most questions one review page shows.
    static constexpr int kPageSize = 100;

    // Plans the reviews of one graded test's answers, stamped `when`; inside the caller's
    // transaction, which holds the test itself.
    static void addAnswers(Bank& bank, const QList<StudyRecord::Answer>& answers,
                           const QDateTime& when);

    // Questions due on `day` (or before, and not yet reviewed), still in the bank.
    static int dueCount(const Bank& bank, QDate day);
    // The same questions, most overdue first, at most `limit`.
    static QList<int> dueQuestions(const Bank& bank, QDate day, int limit = kPageSize);
    // The first day after `day` with a review planned; none when nothing is scheduled.
    static std::optional<QDate> nextReview(const Bank& bank, QDate day);
    // Questions in the review, still in the bank: those with a review planned, and those
    // whose next review would fall after the exam date.
    static int scheduledCount(const Bank& bank);
    static int leftCount(const Bank& bank);
    // Takes questions out of the review.
    static void remove(Bank& bank, const QList<int>& questionIds);

    // The exam date the candidate set; none when unset, unreadable or already past `today`.
    static std::optional<QDate> examDate(const Bank& bank, QDate today);
    // Sets or clears the exam date and plans every scheduled question again under it: a
    // question whose next review fell after the old date comes back when the date moves on.
    static void setExamDate(Bank& bank, std::optional<QDate> date);

    // How many questions fall due on each of the `days` days from `today`; the first day
    // holds the overdue ones too.
    static QList<int> forecast(const Bank& bank, QDate today, int days);
    // Reviews and right answers in them per week (weeks from Monday), oldest first.
    struct Week {
        QDate monday;
        int reviews = 0;
        int correct = 0;
    };
    static QList<Week> weeklyRetention(const Bank& bank);
};
