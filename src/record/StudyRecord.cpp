/*
 * Writes one page test or one handed-in exam into the study record. Each write first makes sure
 * the record exists, then inserts the test or exam row and reads back its new id. It then adds one
 * row per question type or exam section under that id, with repeated names summed by addedUp.
 * Finally addAnswers adds to each question's own counters and passes the same answers and moment
 * to ReviewRecord. One Clock::now() value stamps every row a single call writes.
 */
#include "record/StudyRecord.h"

#include "bank/Bank.h"
#include "bank/BankSchema.h"
#include "core/Clock.h"
#include "record/ReviewRecord.h"

#include <algorithm>

namespace {
// The text sorts in time order, and StudyStatistics takes its first ten characters as the day.
QString stamp(const QDateTime& moment) {
    return moment.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Scores of the same name added up, in the order of their first appearance.
QList<StudyRecord::Score> addedUp(const QList<StudyRecord::Score>& scores) {
    // A linear search per score keeps the first-appearance order; for example
    // (A,3,2),(B,1,1),(A,2,0) becomes (A,5,2),(B,1,1).
    QList<StudyRecord::Score> sums;
    for (const StudyRecord::Score& score : scores) {
        auto same = std::find_if(sums.begin(), sums.end(),
                                 [&](const StudyRecord::Score& s) { return s.name == score.name; });
        if (same == sums.end()) {
            sums.append(score);
        } else {
            same->questions += score.questions;
            same->right += score.right;
        }
    }
    return sums;
}
}  // namespace

QString StudyRecord::viewName(ViewMode view) {
    return viewModeName(view);
}

void StudyRecord::addPageTest(Bank& bank, const PageTest& test) {
    // Any bank gets its record where it has none yet, whichever way it was opened.
    BankSchema::addRecord(bank);
    // The moment is taken once, so the test row, the per-question rows and the review plan all
    // carry the same second.
    const QDateTime moment = Clock::now();
    const QString when = stamp(moment);
    QSqlQuery insert = bank.exec(
        QStringLiteral("insert into study_page_test (taken_at, chapter_id, view, answered)"
                       " values (?, ?, ?, ?)"),
        {when, test.chapterId, viewName(test.view), answeredCount(test.answers)});
    // The new row's id ties every type row below it to this test.
    const qint64 id = insert.lastInsertId().toLongLong();
    QSqlQuery type = bank.prepare(
        QStringLiteral("insert into study_page_test_type (test_id, question_type, questions,"
                       " right_answers) values (?, ?, ?, ?)"));
    // Several groups of one type become a single row per type for this test.
    for (const Score& score : addedUp(test.types))
        Bank::run(type, {id, score.name, score.questions, score.right});
    addAnswers(bank, test.answers, moment);
}

void StudyRecord::addExam(Bank& bank, const Exam& exam) {
    BankSchema::addRecord(bank);
    const QDateTime moment = Clock::now();
    const QString when = stamp(moment);
    QSqlQuery insert = bank.exec(
        QStringLiteral("insert into study_exam (handed_in_at, drawn_single, drawn_multiple,"
                       " drawn_case, drawn_matching, minutes_used, answered)"
                       " values (?, ?, ?, ?, ?, ?, ?)"),
        {when, exam.drawn[0], exam.drawn[1], exam.drawn[2], exam.drawn[3], exam.minutesUsed,
         answeredCount(exam.answers)});
    // The id links each section row to this exam, as with page tests.
    const qint64 id = insert.lastInsertId().toLongLong();
    QSqlQuery section =
        bank.prepare(QStringLiteral("insert into study_exam_section (exam_id, section, questions,"
                                    " right_answers) values (?, ?, ?, ?)"));
    for (const Score& score : addedUp(exam.sections))
        Bank::run(section, {id, score.name, score.questions, score.right});
    addAnswers(bank, exam.answers, moment);
}

// The count is stored on the test or exam row; older rows without it are handled in
// StudyStatistics.
int StudyRecord::answeredCount(const QList<Answer>& answers) {
    return int(
        std::count_if(answers.begin(), answers.end(), [](const Answer& a) { return a.answered; }));
}

void StudyRecord::addAnswers(Bank& bank, const QList<Answer>& answers, const QDateTime& moment) {
    const QString when = stamp(moment);
    // An unanswered question adds to its unanswered count only: when it was last answered,
    // and whether right, stay those of its last answer.
    QSqlQuery answer = bank.prepare(QStringLiteral(
        "insert into study_question (question_id, times_answered, times_right, last_answered_at,"
        " last_right, times_unanswered) values (?, ?, ?, ?, ?, ?) on conflict (question_id) do"
        " update set times_answered = coalesce(times_answered, 0) + excluded.times_answered,"
        " times_right = coalesce(times_right, 0) + excluded.times_right,"
        " times_unanswered = coalesce(times_unanswered, 0) + excluded.times_unanswered,"
        " last_answered_at = coalesce(excluded.last_answered_at, last_answered_at),"
        " last_right = coalesce(excluded.last_right, last_right)"));
    for (const Answer& a : answers) {
        // A question marked right but left unanswered counts as neither right nor answered.
        const bool right = a.answered && a.right;
        // An answer adds 1 to times_answered, 0 or 1 to times_right and sets the time; an
        // unanswered question sends nulls, which the coalesce in the upsert turns into "keep the
        // old last answer".
        if (a.answered)
            Bank::run(answer, {a.questionId, 1, right ? 1 : 0, when, right ? 1 : 0, 0});
        else
            Bank::run(answer, {a.questionId, 0, 0, QVariant(), QVariant(), 1});
    }
    // The review plan gets the full list, unanswered questions included, with the same moment.
    ReviewRecord::addAnswers(bank, answers, moment);
}
