/*
 * Keeps the daily review in the bank. study_review holds one scheduling state per question,
 * study_review_log holds one row per review after the first, and study_setting holds the exam
 * date. addAnswers() feeds graded answers through ReviewScheduler and writes the new states. The
 * query functions count or list rows that are still scheduled, joined to question so that deleted
 * questions drop out. setExamDate() stores or clears the date and re-places every usable state
 * under it. Dates are stored as ISO text, so the SQL comparisons on due order the same way the
 * dates do.
 */
#include "record/ReviewRecord.h"

#include "bank/Bank.h"
#include "bank/BankSchema.h"
#include "record/ReviewScheduler.h"

namespace {
const QString kExamDate = QStringLiteral("exam_date");

QString isoDate(QDate date) {
    return date.toString(Qt::ISODate);
}

QDate dateIn(const QSqlQuery& query, int column) {
    return QDate::fromString(Bank::text(query, column), Qt::ISODate);
}

// The columns of a state, in the order every statement here reads and writes them.
const QString kStateColumns =
    QStringLiteral("stability, difficulty, repetitions, lapses, last_review, due, left_schedule");

// Reads the seven state columns starting at `first`, in kStateColumns order; the callers pass 0 or
// 1 depending on what their select puts first.
ReviewState stateIn(const QSqlQuery& query, int first) {
    ReviewState state;
    state.stability = query.value(first).toDouble();
    state.difficulty = query.value(first + 1).toDouble();
    state.repetitions = query.value(first + 2).toInt();
    state.lapses = query.value(first + 3).toInt();
    state.lastReview = dateIn(query, first + 4);
    state.due = dateIn(query, first + 5);
    state.leftSchedule = query.value(first + 6).toInt() != 0;
    return state;
}

// Produces the eight values of the write statement: the question id first, then the state in
// kStateColumns order.
QVariantList valuesOf(int questionId, const ReviewState& state) {
    return {
        questionId,   state.stability,           state.difficulty,   state.repetitions,
        state.lapses, isoDate(state.lastReview), isoDate(state.due), state.leftSchedule ? 1 : 0};
}

// A stored state the model cannot work from (a stability of 0 or less, an unreadable date)
// is planned afresh, as a question reviewed for the first time.
bool usable(const ReviewState& state) {
    return state.stability > 0 && state.difficulty > 0 && state.lastReview.isValid();
}
}  // namespace

// The three statements are prepared once and reused for every answer. Only answered questions
// count; a blank keeps its stored state untouched.
void ReviewRecord::addAnswers(Bank& bank, const QList<StudyRecord::Answer>& answers,
                              const QDateTime& when) {
    const ReviewScheduler scheduler;
    const QDate today = when.date();
    const std::optional<QDate> exam = examDate(bank, today);
    const QString stamp = when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    QSqlQuery read = bank.prepare(
        QStringLiteral("select %1 from study_review where question_id=?").arg(kStateColumns));
    QSqlQuery write =
        bank.prepare(QStringLiteral("insert or replace into study_review (question_id, %1)"
                                    " values (?, ?, ?, ?, ?, ?, ?, ?)")
                         .arg(kStateColumns));
    QSqlQuery log = bank.prepare(QStringLiteral(
        "insert into study_review_log (question_id, reviewed_at, correct) values (?, ?, ?)"));
    for (const StudyRecord::Answer& answer : answers) {
        if (!answer.answered)
            continue;
        // The read is finished after each question, because the same prepared statement runs again
        // for the next answer.
        Bank::run(read, {answer.questionId});
        std::optional<ReviewState> before;
        if (read.next())
            before = stateIn(read, 0);
        read.finish();
        // A question the candidate answers right without ever having missed it needs no review.
        if (!before && answer.right)
            continue;
        // Only a question already in the review gets a log row. Its first wrong answer creates the
        // state but is not logged, so weeklyRetention counts only real reviews.
        if (before)
            Bank::run(log, {answer.questionId, stamp, answer.right ? 1 : 0});
        if (before && !usable(*before))
            before.reset();
        const ReviewState after = scheduler.review(
            before, answer.right ? ReviewScheduler::Grade::Good : ReviewScheduler::Grade::Again,
            today, exam);
        Bank::run(write, valuesOf(answer.questionId, after));
    }
}

// `r.due<=?` also counts questions whose due day has passed without a review. Questions that left
// the schedule (left_schedule non-zero) are excluded.
int ReviewRecord::dueCount(const Bank& bank, QDate day) {
    return bank.integer(
        QStringLiteral("select count(*) from study_review r join question q on q.id=r.question_id"
                       " where r.left_schedule=0 and r.due<=?"),
        {isoDate(day)});
}

// Ordered by due and then by question id, so the earliest due come first and equal days keep a
// fixed order; `limit` caps the result.
QList<int> ReviewRecord::dueQuestions(const Bank& bank, QDate day, int limit) {
    QList<int> ids;
    QSqlQuery due =
        bank.exec(QStringLiteral("select r.question_id from study_review r join question q on"
                                 " q.id=r.question_id where r.left_schedule=0 and r.due<=?"
                                 " order by r.due, r.question_id limit ?"),
                  {isoDate(day), limit});
    while (due.next())
        ids.append(due.value(0).toInt());
    return ids;
}

std::optional<QDate> ReviewRecord::nextReview(const Bank& bank, QDate day) {
    QSqlQuery next =
        bank.exec(QStringLiteral("select min(r.due) from study_review r join question q on"
                                 " q.id=r.question_id where r.left_schedule=0 and r.due>?"),
                  {isoDate(day)});
    // min() returns one row even when nothing matches, so the no-match case shows up as a value
    // that does not parse into a valid date.
    if (!next.next())
        return std::nullopt;
    const QDate date = dateIn(next, 0);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

int ReviewRecord::scheduledCount(const Bank& bank) {
    return bank.integer(
        QStringLiteral("select count(*) from study_review r join question q on q.id=r.question_id"
                       " where r.left_schedule=0"));
}

int ReviewRecord::leftCount(const Bank& bank) {
    return bank.integer(
        QStringLiteral("select count(*) from study_review r join question q on q.id=r.question_id"
                       " where r.left_schedule<>0"));
}

void ReviewRecord::remove(Bank& bank, const QList<int>& questionIds) {
    if (questionIds.isEmpty())
        return;
    BankSchema::addRecord(bank);
    // One delete per id with a reused statement; ids that have no state delete nothing.
    QSqlQuery remove = bank.prepare(QStringLiteral("delete from study_review where question_id=?"));
    for (int id : questionIds)
        Bank::run(remove, {id});
}

std::optional<QDate> ReviewRecord::examDate(const Bank& bank, QDate today) {
    QSqlQuery setting =
        bank.exec(QStringLiteral("select value from study_setting where name=?"), {kExamDate});
    if (!setting.next())
        return std::nullopt;
    const QDate date = dateIn(setting, 0);
    // An exam that is over caps nothing: the review goes on by the model alone.
    if (!date.isValid() || date < today)
        return std::nullopt;
    return date;
}

void ReviewRecord::setExamDate(Bank& bank, std::optional<QDate> date) {
    BankSchema::addRecord(bank);
    BankTransaction transaction(bank);
    if (date)
        bank.exec(
            QStringLiteral("insert or replace into study_setting (name, value) values (?, ?)"),
            {kExamDate, isoDate(*date)});
    else
        bank.exec(QStringLiteral("delete from study_setting where name=?"), {kExamDate});
    const ReviewScheduler scheduler;
    struct Row {
        int questionId;
        ReviewState state;
    };
    // All rows are read into memory and the select is closed before the updates run on the same
    // table.
    QList<Row> rows;
    {
        QSqlQuery all = bank.exec(
            QStringLiteral("select question_id, %1 from study_review").arg(kStateColumns));
        while (all.next())
            rows.append({all.value(0).toInt(), stateIn(all, 1)});
    }
    QSqlQuery write = bank.prepare(
        QStringLiteral("update study_review set due=?, left_schedule=? where question_id=?"));
    // place() recomputes `due` from last_review and stability, so a question that had left under
    // the old date re-enters when its interval now ends before the new date. Unusable states keep
    // their stored due date.
    for (Row& row : rows) {
        if (!usable(row.state))
            continue;
        scheduler.place(row.state, date);
        Bank::run(write, {isoDate(row.state.due), row.state.leftSchedule ? 1 : 0, row.questionId});
    }
    transaction.commit();
}

QList<int> ReviewRecord::forecast(const Bank& bank, QDate today, int days) {
    // A negative or zero `days` returns an empty list without querying.
    QList<int> counts(std::max(days, 0), 0);
    if (counts.isEmpty())
        return counts;
    // max(r.due, today) moves every overdue question onto today, so counts[0] holds them. The
    // upper bound excludes today+days, which keeps every index below `days`.
    QSqlQuery due = bank.exec(
        QStringLiteral("select max(r.due, ?), count(*) from study_review r join question q on"
                       " q.id=r.question_id where r.left_schedule=0 and r.due<? group by 1"),
        {isoDate(today), isoDate(today.addDays(days))});
    while (due.next()) {
        const qint64 day = today.daysTo(dateIn(due, 0));
        if (day >= 0 && day < days)
            counts[day] += due.value(1).toInt();
    }
    return counts;
}

QList<ReviewRecord::Week> ReviewRecord::weeklyRetention(const Bank& bank) {
    QList<Week> weeks;
    // SQLite's 'weekday 0' moves forward to the next Sunday, or stays on a Sunday, and '-6 days'
    // then goes back to that week's Monday. A reviewed_at that does not parse gives null and is
    // filtered out.
    QSqlQuery log = bank.exec(QStringLiteral(
        "select date(reviewed_at, 'weekday 0', '-6 days') as monday, count(*), sum(correct)"
        " from study_review_log where monday is not null group by monday order by monday"));
    while (log.next())
        weeks.append({dateIn(log, 0), log.value(1).toInt(), log.value(2).toInt()});
    return weeks;
}
