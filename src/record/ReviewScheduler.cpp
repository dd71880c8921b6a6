#include "ReviewScheduler.h"

#include <algorithm>
#include <cmath>

namespace {
// The forgetting curve R(t,S) = (1 + FACTOR·t/S)^DECAY of FSRS-5. FACTOR is chosen so that
// R(S,S) = 0.9: (1 + 19/81)^-0.5 = (100/81)^-0.5 = 9/10, which makes the stability the
// number of days until the chance of answering right falls to 90%.
constexpr double kDecay = -0.5;
constexpr double kFactor = 19.0 / 81.0;

constexpr double kMinDifficulty = 1;
constexpr double kMaxDifficulty = 10;

// A hundred years: far past any exam, and keeps the day count within an int however large
// the stability grows.
constexpr double kMaxInterval = 36500;

int gradeValue(ReviewScheduler::Grade grade) {
    return static_cast<int>(grade);
}
}  // namespace

ReviewScheduler::Weights ReviewScheduler::defaultWeights() {
    // w0 … w3: first stability per grade; w4, w5: first difficulty; w6, w7: difficulty
    // change and its pull back to the easy end; w8 … w10: growth after a right answer;
    // w11 … w14: stability after a lapse; w15, w16: Hard and Easy factors; w17, w18: a
    // repeat on the same day.
    return {0.40255, 1.18385, 3.173, 15.69105, 7.1949, 0.5345, 1.4604, 0.0046,  1.54575, 0.1192,
            1.01925, 1.9395,  0.11,  0.29605,  2.2698, 0.2315, 2.9898, 0.51655, 0.6621};
}

ReviewScheduler::ReviewScheduler(double retention, const Weights& weights)
    : m_retention(retention), m_w(weights) {}

double ReviewScheduler::initialDifficulty(Grade grade) const {
    // D0(G) = w4 − e^(w5·(G−1)) + 1: Again gives w4 itself, each better grade an easier start.
    const double d = m_w[4] - std::exp(m_w[5] * (gradeValue(grade) - 1)) + 1;
    return std::clamp(d, kMinDifficulty, kMaxDifficulty);
}

double ReviewScheduler::nextDifficulty(double difficulty, Grade grade) const {
    // A wrong answer makes the question harder, Good leaves it, Easy makes it easier. The step
    // shrinks as the difficulty nears 10 (linear damping), so a question often missed keeps
    // moving instead of sticking at the top; then a small pull towards the difficulty of a
    // question first answered Easy lets a once-hard question recover.
    const double delta = -m_w[6] * (gradeValue(grade) - 3);
    const double damped = difficulty + delta * (10 - difficulty) / 9;
    const double reverted = m_w[7] * initialDifficulty(Grade::Easy) + (1 - m_w[7]) * damped;
    return std::clamp(reverted, kMinDifficulty, kMaxDifficulty);
}

double ReviewScheduler::stabilityAfterRecall(double difficulty, double stability, double recall,
                                             Grade grade) const {
    // S' = S·(1 + e^w8·(11−D)·S^−w9·(e^(w10·(1−R))−1)·[w15 if Hard]·[w16 if Easy]). The gain is
    // smaller for a hard question and for an already stable memory, and larger the more
    // nearly forgotten the answer was: a review done late teaches more than one done early.
    double gain = std::exp(m_w[8]) * (11 - difficulty) * std::pow(stability, -m_w[9]) *
                  (std::exp(m_w[10] * (1 - recall)) - 1);
    if (grade == Grade::Hard)
        gain *= m_w[15];
    else if (grade == Grade::Easy)
        gain *= m_w[16];
    return stability * (1 + gain);
}

double ReviewScheduler::stabilityAfterLapse(double difficulty, double stability,
                                            double recall) const {
    // S' = w11·D^−w12·((S+1)^w13 − 1)·e^(w14·(1−R)). Forgetting never leaves the memory
    // firmer than before, whatever the formula gives for a long-overdue review.
    const double s = m_w[11] * std::pow(difficulty, -m_w[12]) *
                     (std::pow(stability + 1, m_w[13]) - 1) * std::exp(m_w[14] * (1 - recall));
    return std::min(s, stability);
}

double ReviewScheduler::stabilitySameDay(double stability, Grade grade) const {
    // S' = S·e^(w17·(G−3+w18)): a repeat on the same day gives no time to forget, so the
    // long-term formulas (which read the elapsed days) do not apply.
    return stability * std::exp(m_w[17] * (gradeValue(grade) - 3 + m_w[18]));
}

ReviewState ReviewScheduler::review(const std::optional<ReviewState>& before, Grade grade,
                                    QDate today, std::optional<QDate> examDate) const {
    ReviewState after;
    if (!before) {
        after.stability = m_w[gradeValue(grade) - 1];
        after.difficulty = initialDifficulty(grade);
        after.repetitions = 1;
    } else {
        // A clock set back counts as a repeat on the same day.
        const qint64 elapsed = std::max<qint64>(0, before->lastReview.daysTo(today));
        if (elapsed == 0) {
            after.stability = stabilitySameDay(before->stability, grade);
        } else {
            const double recall = retrievability(*before, today);
            after.stability =
                grade == Grade::Again
                    ? stabilityAfterLapse(before->difficulty, before->stability, recall)
                    : stabilityAfterRecall(before->difficulty, before->stability, recall, grade);
        }
        after.difficulty = nextDifficulty(before->difficulty, grade);
        after.repetitions = before->repetitions + 1;
        after.lapses = before->lapses + (grade == Grade::Again ? 1 : 0);
    }
    after.lastReview = today;
    place(after, examDate);
    return after;
}

void ReviewScheduler::place(ReviewState& state, std::optional<QDate> examDate) const {
    state.due = state.lastReview.addDays(interval(state.stability));
    state.leftSchedule = examDate && state.due > *examDate;
    if (state.leftSchedule)
        state.due = *examDate;
}

double ReviewScheduler::retrievability(const ReviewState& state, QDate day) const {
    const qint64 elapsed = std::max<qint64>(0, state.lastReview.daysTo(day));
    return std::pow(1 + kFactor * static_cast<double>(elapsed) / state.stability, kDecay);
}

int ReviewScheduler::interval(double stability) const {
    // The forgetting curve solved for t at R = retention: I = S/FACTOR·(r^(1/DECAY) − 1),
    // which is S itself at the default retention of 0.9.
    const double days = stability / kFactor * (std::pow(m_retention, 1 / kDecay) - 1);
    return static_cast<int>(std::lround(std::clamp(days, 1.0, kMaxInterval)));
}
