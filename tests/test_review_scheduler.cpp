#include "record/ReviewScheduler.h"

#include <QList>
#include <QTest>

// Every expected figure below was worked out from the published FSRS-5 formulas and default
// weights, not read back from the class; the arithmetic stands beside it. Shorthand:
//   w0…w3 = 0.40255 1.18385 3.173 15.69105   w4 w5 = 7.1949 0.5345   w6 w7 = 1.4604 0.0046
//   w8 w9 w10 = 1.54575 0.1192 1.01925   w11…w14 = 1.9395 0.11 0.29605 2.2698
//   w15 w16 = 0.2315 2.9898   w17 w18 = 0.51655 0.6621
//   R(t,S) = (1 + 19/81·t/S)^−0.5, and at retention 0.9 the interval is round(S), at least 1.
//   After every review D = w7·D0(4) + (1 − w7)·(D + ΔD·(10 − D)/9) with ΔD = −w6·(G − 3) and
//   D0(4) = 7.1949 − e^(3·0.5345) + 1 = 7.1949 − 4.970398 + 1 = 3.224502.
//   A right answer after t > 0 days: S' = S·(1 + SInc),
//     SInc = e^w8·(11 − D)·S^−w9·(e^(w10·(1 − R)) − 1) [·w15 for Hard, ·w16 for Easy],
//     e^w8 = e^1.54575 = 4.691489.
//   A wrong one: S' = min(S, w11·D^−w12·((S + 1)^w13 − 1)·e^(w14·(1 − R))).
//   The same day (t = 0): S' = S·e^(w17·(G − 3 + w18)).

using Grade = ReviewScheduler::Grade;

namespace {
const QDate kStart(2025, 3, 1);
constexpr double kTolerance = 1e-3;

// One review of a history: on day `day` (counted from kStart) the candidate answers with
// `grade`; afterwards the state holds these figures.
struct Step {
    int day;
    Grade grade;
    double stability;
    double difficulty;
    int interval;
    int repetitions;
    int lapses;
};
}  // namespace

Q_DECLARE_METATYPE(ReviewScheduler::Grade)
Q_DECLARE_METATYPE(QList<Step>)

class TestReviewScheduler : public QObject {
    Q_OBJECT

private slots:
    void firstReview_data();
    void firstReview();
    void histories_data();
    void histories();
    void retrievability_data();
    void retrievability();
    void retention_data();
    void retention();
    void examDate_data();
    void examDate();
};

void TestReviewScheduler::firstReview_data() {
    QTest::addColumn<Grade>("grade");
    QTest::addColumn<double>("stability");
    QTest::addColumn<double>("difficulty");
    QTest::addColumn<int>("interval");

    // S0 = w0; D0 = 7.1949 − e^0 + 1 = 7.1949; I = round(0.40255) = 0, at least 1.
    QTest::newRow("again") << Grade::Again << 0.40255 << 7.1949 << 1;
    // S0 = w1; D0 = 7.1949 − e^0.5345 + 1 = 7.1949 − 1.706595 + 1 = 6.488305;
    // I = round(1.18385) = 1.
    QTest::newRow("hard") << Grade::Hard << 1.18385 << 6.488305 << 1;
    // S0 = w2; D0 = 7.1949 − e^1.069 + 1 = 7.1949 − 2.912466 + 1 = 5.282434; I = round(3.173) = 3.
    QTest::newRow("good") << Grade::Good << 3.173 << 5.282434 << 3;
    // S0 = w3; D0 = 7.1949 − e^1.6035 + 1 = 7.1949 − 4.970398 + 1 = 3.224502;
    // I = round(15.69105) = 16.
    QTest::newRow("easy") << Grade::Easy << 15.69105 << 3.224502 << 16;
}

void TestReviewScheduler::firstReview() {
    QFETCH(Grade, grade);
    QFETCH(double, stability);
    QFETCH(double, difficulty);
    QFETCH(int, interval);

    const ReviewScheduler scheduler;
    const ReviewState state = scheduler.review(std::nullopt, grade, kStart);
    QVERIFY2(qAbs(state.stability - stability) < kTolerance,
             qPrintable(QString::number(state.stability)));
    QVERIFY2(qAbs(state.difficulty - difficulty) < kTolerance,
             qPrintable(QString::number(state.difficulty)));
    QCOMPARE(state.lastReview, kStart);
    QCOMPARE(state.due, kStart.addDays(interval));
    QCOMPARE(state.repetitions, 1);
    // A first answer, even a wrong one, loses nothing learnt before.
    QCOMPARE(state.lapses, 0);
    QVERIFY(!state.leftSchedule);

    // Weights given to the scheduler replace the published ones.
    ReviewScheduler::Weights weights = ReviewScheduler::defaultWeights();
    weights[static_cast<int>(grade) - 1] = 7.0;
    weights[4] = 6.0;
    const ReviewState own = ReviewScheduler(0.9, weights).review(std::nullopt, grade, kStart);
    QCOMPARE(own.stability, 7.0);
    QCOMPARE(own.due, kStart.addDays(7));
    QVERIFY(qAbs(own.difficulty - (difficulty - 1.1949)) < kTolerance);
}

void TestReviewScheduler::histories_data() {
    QTest::addColumn<QList<Step>>("steps");

    QTest::newRow("good, good, good, each on its due date") << QList<Step>{
        // First review: S0(3) = 3.173, D0(3) = 5.282434, I = 3.
        {0, Grade::Good, 3.173, 5.282434, 3, 1, 0},
        // t = 3: R = (1 + 19/81·3/3.173)^−0.5 = 1.221779^−0.5 = 0.904698;
        // SInc = 4.691489·(11 − 5.282434)·3.173^−0.1192·(e^(1.01925·0.095302) − 1)
        //      = 4.691489·5.717566·0.871414·0.102011 = 2.384471; S = 3.173·3.384471 = 10.738926;
        // Good: ΔD = 0, D = 0.0046·3.224502 + 0.9954·5.282434 = 5.272968; I = round(10.738926)
        // = 11.
        {3, Grade::Good, 10.738926, 5.272968, 11, 2, 0},
        // t = 11: R = (1 + 19/81·11/10.738926)^−0.5 = 0.897929;
        // SInc = 4.691489·(11 − 5.272968)·10.738926^−0.1192·(e^(1.01925·0.102071) − 1)
        //      = 4.691489·5.727032·0.753545·0.109641 = 2.219840; S = 10.738926·3.219840
        //      = 34.577624;
        // D = 0.0046·3.224502 + 0.9954·5.272968 = 5.263545; I = round(34.577624) = 35.
        {14, Grade::Good, 34.577624, 5.263545, 35, 3, 0},
    };

    QTest::newRow("again, then good the next day") << QList<Step>{
        // First review: S0(1) = 0.40255, D0(1) = 7.1949, I = 1 (the least interval).
        {0, Grade::Again, 0.40255, 7.1949, 1, 1, 0},
        // t = 1: R = (1 + 19/81·1/0.40255)^−0.5 = 0.794877;
        // SInc = 4.691489·(11 − 7.1949)·0.40255^−0.1192·(e^(1.01925·0.205123) − 1)
        //      = 4.691489·3.8051·1.114565·0.232533 = 4.626654; S = 0.40255·5.626654 = 2.265009;
        // D = 0.0046·3.224502 + 0.9954·7.1949 = 7.176636; I = round(2.265009) = 2.
        {1, Grade::Good, 2.265009, 7.176636, 2, 2, 0},
    };

    QTest::newRow("good, again, good") << QList<Step>{
        {0, Grade::Good, 3.173, 5.282434, 3, 1, 0},
        // t = 3: R = 0.904698 (as above);
        // S = 1.9395·5.282434^−0.11·((3.173 + 1)^0.29605 − 1)·e^(2.2698·0.095302)
        //   = 1.9395·0.832699·0.526454·1.241495 = 1.055561 (below 3.173, so it stands);
        // Again: ΔD = 2.9208, D' = 5.282434 + 2.9208·(10 − 5.282434)/9 = 6.813442,
        // D = 0.0046·3.224502 + 0.9954·6.813442 = 6.796933; I = round(1.055561) = 1.
        {3, Grade::Again, 1.055561, 6.796933, 1, 2, 1},
        // t = 1: R = (1 + 19/81·1/1.055561)^−0.5 = 0.904534;
        // SInc = 4.691489·(11 − 6.796933)·1.055561^−0.1192·(e^(1.01925·0.095466) − 1)
        //      = 4.691489·4.203067·0.993575·0.102195 = 2.002191; S = 1.055561·3.002191 = 3.168997;
        // D = 0.0046·3.224502 + 0.9954·6.796933 = 6.780499; I = round(3.168997) = 3.
        {4, Grade::Good, 3.168997, 6.780499, 3, 3, 1},
    };

    QTest::newRow("again, again a month later: the lapse never raises stability") << QList<Step>{
        {0, Grade::Again, 0.40255, 7.1949, 1, 1, 0},
        // t = 30: R = (1 + 19/81·30/0.40255)^−0.5 = 0.232614;
        // 1.9395·7.1949^−0.11·(1.40255^0.29605 − 1)·e^(2.2698·0.767386)
        //   = 1.9395·0.804873·0.105338·5.707683 = 0.938562 > 0.40255, so S stays 0.40255;
        // D' = 7.1949 + 2.9208·(10 − 7.1949)/9 = 8.105248,
        // D = 0.0046·3.224502 + 0.9954·8.105248 = 8.082797; I = 1.
        {30, Grade::Again, 0.40255, 8.082797, 1, 2, 1},
    };

    QTest::newRow("good, then good a week late") << QList<Step>{
        {0, Grade::Good, 3.173, 5.282434, 3, 1, 0},
        // Due on day 3, answered on day 10. t = 10: R = (1 + 19/81·10/3.173)^−0.5 = 0.758259;
        // SInc = 4.691489·5.717566·0.871414·(e^(1.01925·0.241741) − 1)
        //      = 4.691489·5.717566·0.871414·0.279404 = 6.531004; S = 3.173·7.531004 = 23.895876;
        // D = 5.272968 (as on time); I = round(23.895876) = 24.
        {10, Grade::Good, 23.895876, 5.272968, 24, 2, 0},
    };

    QTest::newRow("good, then good two days early") << QList<Step>{
        {0, Grade::Good, 3.173, 5.282434, 3, 1, 0},
        // Due on day 3, answered on day 1. t = 1: R = (1 + 19/81·1/3.173)^−0.5 = 0.964968;
        // SInc = 4.691489·5.717566·0.871414·(e^(1.01925·0.035032) − 1)
        //      = 4.691489·5.717566·0.871414·0.036352 = 0.849714; S = 3.173·1.849714 = 5.869142;
        // D = 5.272968; I = round(5.869142) = 6.
        {1, Grade::Good, 5.869142, 5.272968, 6, 2, 0},
    };

    QTest::newRow("good, good and again on the same day") << QList<Step>{
        {0, Grade::Good, 3.173, 5.282434, 3, 1, 0},
        // t = 0: S = 3.173·e^(0.51655·(3 − 3 + 0.6621)) = 3.173·1.407771 = 4.466858;
        // D = 0.0046·3.224502 + 0.9954·5.282434 = 5.272968; I = round(4.466858) = 4.
        {0, Grade::Good, 4.466858, 5.272968, 4, 2, 0},
        // t = 0: S = 4.466858·e^(0.51655·(1 − 3 + 0.6621)) = 4.466858·0.501029 = 2.238023;
        // D' = 5.272968 + 2.9208·(10 − 5.272968)/9 = 6.807047,
        // D = 0.0046·3.224502 + 0.9954·6.807047 = 6.790568; I = round(2.238023) = 2.
        {0, Grade::Again, 2.238023, 6.790568, 2, 3, 1},
    };

    QTest::newRow("good, hard, easy") << QList<Step>{
        {0, Grade::Good, 3.173, 5.282434, 3, 1, 0},
        // t = 3: R = 0.904698; SInc = 4.691489·5.717566·0.871414·0.102011·0.2315 = 0.552005;
        // S = 3.173·1.552005 = 4.924512;
        // Hard: ΔD = 1.4604, D' = 5.282434 + 1.4604·(10 − 5.282434)/9 = 6.047938,
        // D = 0.0046·3.224502 + 0.9954·6.047938 = 6.034950; I = round(4.924512) = 5.
        {3, Grade::Hard, 4.924512, 6.034950, 5, 2, 0},
        // t = 5: R = (1 + 19/81·5/4.924512)^−0.5 = 0.898692;
        // SInc = 4.691489·(11 − 6.03495)·4.924512^−0.1192·(e^(1.01925·0.101308) − 1)·2.9898
        //      = 4.691489·4.96505·0.826933·0.108777·2.9898 = 6.264485;
        // S = 4.924512·7.264485 = 35.774042;
        // Easy: ΔD = −1.4604, D' = 6.03495 − 1.4604·(10 − 6.03495)/9 = 5.391555,
        // D = 0.0046·3.224502 + 0.9954·5.391555 = 5.381586; I = round(35.774042) = 36.
        {8, Grade::Easy, 35.774042, 5.381586, 36, 3, 0},
    };
}

void TestReviewScheduler::histories() {
    QFETCH(QList<Step>, steps);

    const ReviewScheduler scheduler;
    std::optional<ReviewState> state;
    for (const Step& step : steps) {
        const QDate today = kStart.addDays(step.day);
        state = scheduler.review(state, step.grade, today);
        const QByteArray where = "day " + QByteArray::number(step.day) + ": S " +
                                 QByteArray::number(state->stability, 'f', 6) + ", D " +
                                 QByteArray::number(state->difficulty, 'f', 6);
        QVERIFY2(qAbs(state->stability - step.stability) < kTolerance, where.constData());
        QVERIFY2(qAbs(state->difficulty - step.difficulty) < kTolerance, where.constData());
        QCOMPARE(state->lastReview, today);
        QCOMPARE(today.daysTo(state->due), step.interval);
        QCOMPARE(state->repetitions, step.repetitions);
        QCOMPARE(state->lapses, step.lapses);
        QVERIFY(!state->leftSchedule);
    }
}

void TestReviewScheduler::retrievability_data() {
    QTest::addColumn<double>("stability");
    QTest::newRow("one day") << 1.0;
    QTest::newRow("ten days") << 10.0;
    QTest::newRow("a year") << 365.0;
}

void TestReviewScheduler::retrievability() {
    QFETCH(double, stability);

    const ReviewScheduler scheduler;
    ReviewState state;
    state.stability = stability;
    state.difficulty = 5;
    state.lastReview = kStart;
    const int days = static_cast<int>(stability);

    // On the day of the review nothing is forgotten yet.
    QCOMPARE(scheduler.retrievability(state, kStart), 1.0);
    // A clock set back does not make the answer surer than on the day of the review.
    QCOMPARE(scheduler.retrievability(state, kStart.addDays(-3)), 1.0);
    // Stability is by its meaning the day when the chance falls to 90%:
    // (1 + 19/81·S/S)^−0.5 = (100/81)^−0.5 = 9/10.
    QVERIFY(qAbs(scheduler.retrievability(state, kStart.addDays(days)) - 0.9) < 1e-12);
    QVERIFY(scheduler.retrievability(state, kStart.addDays(days - 1)) > 0.9);
    QVERIFY(scheduler.retrievability(state, kStart.addDays(days + 1)) < 0.9);
    // and the interval at the default retention is the stability itself.
    QCOMPARE(scheduler.interval(stability), days);
}

void TestReviewScheduler::retention_data() {
    QTest::addColumn<double>("stability");
    QTest::addColumn<int>("at80");
    QTest::addColumn<int>("at90");
    QTest::addColumn<int>("at95");

    // I = S/(19/81)·(r^−2 − 1): 0.8^−2 − 1 = 0.5625, 0.9^−2 − 1 = 19/81, 0.95^−2 − 1 = 0.108033.
    // 3.173·4.263158·0.5625 = 7.609 → 8; 3.173 → 3; 3.173·4.263158·0.108033 = 1.461 → 1.
    QTest::newRow("first good") << 3.173 << 8 << 3 << 1;
    // 10·4.263158·0.5625 = 23.98 → 24; 10; 10·4.263158·0.108033 = 4.606 → 5.
    QTest::newRow("ten days") << 10.0 << 24 << 10 << 5;
    // 100·4.263158·0.5625 = 239.80 → 240; 100; 100·4.263158·0.108033 = 46.06 → 46.
    QTest::newRow("a hundred days") << 100.0 << 240 << 100 << 46;
    // 0.965, 0.403 and 0.185 days: all raised to the least interval of one day.
    QTest::newRow("first again") << 0.40255 << 1 << 1 << 1;
}

void TestReviewScheduler::retention() {
    QFETCH(double, stability);
    QFETCH(int, at80);
    QFETCH(int, at90);
    QFETCH(int, at95);

    QCOMPARE(ReviewScheduler(0.8).interval(stability), at80);
    QCOMPARE(ReviewScheduler(0.9).interval(stability), at90);
    QCOMPARE(ReviewScheduler(0.95).interval(stability), at95);
    if (at90 > 1) {
        QVERIFY(at80 > at90);
        QVERIFY(at95 < at90);
    }
}

void TestReviewScheduler::examDate_data() {
    QTest::addColumn<int>("exam");  // day of the exam, counted from kStart
    QTest::addColumn<int>("due");
    QTest::addColumn<bool>("leftSchedule");

    // The question: Good on day 0, Good on day 3, which asks for 11 days: day 14 (see the
    // first history).
    QTest::newRow("exam well after") << 30 << 14 << false;
    QTest::newRow("exam on the due day") << 14 << 14 << false;
    QTest::newRow("exam a day before") << 13 << 13 << true;
    QTest::newRow("exam the next day") << 4 << 4 << true;
    QTest::newRow("exam today") << 3 << 3 << true;
    // Once the exam is over nothing is planned any more.
    QTest::newRow("exam over") << 2 << 2 << true;
}

void TestReviewScheduler::examDate() {
    QFETCH(int, exam);
    QFETCH(int, due);
    QFETCH(bool, leftSchedule);

    const ReviewScheduler scheduler;
    const QDate examDate = kStart.addDays(exam);
    const ReviewState first = scheduler.review(std::nullopt, Grade::Good, kStart, examDate);
    QCOMPARE(first.due, std::min(kStart.addDays(3), examDate));
    QCOMPARE(first.leftSchedule, exam < 3);

    const ReviewState second = scheduler.review(first, Grade::Good, kStart.addDays(3), examDate);
    QCOMPARE(second.due, kStart.addDays(due));
    QCOMPARE(second.leftSchedule, leftSchedule);
    // The exam shortens the plan, not the memory: the model's figures are those without it.
    QVERIFY(qAbs(second.stability - 10.738926) < kTolerance);
    QVERIFY(qAbs(second.difficulty - 5.272968) < kTolerance);

    // Practised anyway later on, without the exam in view, it is planned afresh.
    const ReviewState again = scheduler.review(second, Grade::Good, kStart.addDays(14));
    QVERIFY(!again.leftSchedule);
    QCOMPARE(again.due, kStart.addDays(14 + 35));
}

QTEST_GUILESS_MAIN(TestReviewScheduler)
#include "test_review_scheduler.moc"
