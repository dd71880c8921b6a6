#pragma once

#include <QDate>
#include <array>
#include <optional>

// What the daily review (今日复习) remembers of one question between two reviews. A question
// never reviewed has no state at all.
struct ReviewState {
    // Days after the last review until the candidate's chance of answering right has fallen
    // to 90%.
    double stability = 0;
    // How hard the question is for this candidate, 1 (easy) to 10 (hard); it slows the
    // growth of the stability.
    double difficulty = 0;
    int repetitions = 0;  // reviews so far, repeats on the same day included
    int lapses = 0;       // wrong answers after the first review: what had been learnt was lost
    QDate lastReview;
    QDate due;
    // The next review the model asks for would fall after the exam: there is no more review
    // of this question before it, and `due` holds the exam date. A later review (the
    // candidate practising it anyway) plans it afresh.
    bool leftSchedule = false;
};

// Plans when a question comes back for review, after the published memory model FSRS-5 with
// its published default weights. Every figure here comes from the model; only the exam date
// cap is the program's own. The class keeps no state of its own and may be shared.
class ReviewScheduler {
public:
    // The program grades a wrong answer Again and a right one Good; Hard and Easy are part of
    // the model and kept for a later self-assessment.
    enum class Grade { Again = 1, Hard = 2, Good = 3, Easy = 4 };
    using Weights = std::array<double, 19>;

    // The model's nineteen weights w0 … w18 as published for FSRS-5.
    static Weights defaultWeights();

    // retention: the chance of answering right that a review is planned for, 0 < r < 1.
    // Higher retention means shorter intervals and more reviews.
    explicit ReviewScheduler(double retention = 0.9, const Weights& weights = defaultWeights());

    double retention() const { return m_retention; }

    // The state after reviewing the question today with this grade. `before` is the state
    // after the previous review, none for a question never reviewed. With an exam date the
    // due date never falls after it.
    ReviewState review(const std::optional<ReviewState>& before, Grade grade, QDate today,
                       std::optional<QDate> examDate = {}) const;

    // Sets the state's due date from its last review and stability, never after the exam
    // date (the question then leaves the schedule); used when the exam date changes.
    void place(ReviewState& state, std::optional<QDate> examDate) const;

    // The modelled chance of answering right on `day`: 1 on the day of the last review, the
    // requested retention of 0.9 when as many days as the stability have passed.
    double retrievability(const ReviewState& state, QDate day) const;

    // Whole days until the chance of answering right has fallen to the requested retention,
    // at least 1.
    int interval(double stability) const;

private:
    double initialDifficulty(Grade grade) const;
    double nextDifficulty(double difficulty, Grade grade) const;
    double stabilityAfterRecall(double difficulty, double stability, double recall,
                                Grade grade) const;
    double stabilityAfterLapse(double difficulty, double stability, double recall) const;
    double stabilitySameDay(double stability, Grade grade) const;

    double m_retention;
    Weights m_w;
};
