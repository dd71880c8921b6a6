/*
 * Reads the statistics window's figures from the study record and the question bank. Each reader
 * runs its own queries and returns plain structs, so callers can refresh any part alone. accuracy
 * and accuracyText hold the one percentage rule that the chapter table, the tooltips and the CSV
 * all share. chaptersCsv turns the rows from chapters() into a file, quoting each field through
 * csvField.
 */
#include "record/StudyStatistics.h"

#include "bank/Bank.h"
#include "bank/ExamSection.h"
#include "core/Percent.h"
#include "pages/ChapterTree.h"

#include <QHash>

namespace {
constexpr auto kMoment = "yyyy-MM-dd hh:mm:ss";
}  // namespace

// For example, =1+1 becomes '=1+1, and a,b becomes "a,b" in quotes.
QString StudyStatistics::csvField(const QString& text) {
    // A spreadsheet runs a field that begins with one of these as a formula (a leading tab or
    // carriage return is skipped before it looks); the quote makes it text.
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    QString field = text;
    if (!field.isEmpty() && formulaStarts.contains(field.front()))
        field.prepend(QLatin1Char('\''));
    // A field with no separator, quote or line break is written as it is.
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) &&
        !field.contains(QLatin1Char('\n')) && !field.contains(QLatin1Char('\r')))
        return field;
    // Inner quotes are doubled: ab"c is written as "ab""c" with outer quotes.
    field.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + field + QLatin1Char('"');
}

int StudyStatistics::accuracy(int answers, int right) {
    // A zero or negative count gives -1, so callers show a dash or a blank instead of 0%.
    if (answers <= 0)
        return -1;
    // Rounded half up to a whole percent; for example, 2 right of 3 answers is 66.67, which gives
    // 67.
    return halfUpPercent(answers, right);
}

QString StudyStatistics::accuracyText(int answers, int right) {
    const int percent = accuracy(answers, right);
    return percent < 0 ? QStringLiteral("—") : QString::number(percent) + QLatin1Char('%');
}

StudyStatistics::Overview StudyStatistics::overview(const Bank& bank) {
    Overview o;
    // The bank total counts every question. The history below joins question, so rows for
    // questions no longer in the bank drop out.
    o.questions = bank.integer(QStringLiteral("select count(*) from question"));
    // Only rows with some activity are read. tried counts rows with an answer; unanswered counts
    // rows whose times_answered is null or 0. The outer coalesce gives 0 rather than null on an
    // empty record.
    QSqlQuery history = bank.exec(QStringLiteral(
        "select coalesce(sum(s.times_answered > 0), 0), coalesce(sum(s.times_answered), 0),"
        " coalesce(sum(s.times_right), 0), coalesce(sum(coalesce(s.times_answered, 0) <= 0), 0)"
        " from study_question s join question q on q.id = s.question_id"
        " where s.times_answered > 0 or s.times_unanswered > 0"));
    if (history.next()) {
        o.tried = history.value(0).toInt();
        o.answers = history.value(1).toInt();
        o.right = history.value(2).toInt();
        o.unanswered = history.value(3).toInt();
    }
    // The union drops duplicates, so a day with both a page test and an exam counts once.
    o.days = bank.integer(
        QStringLiteral("select count(*) from (select substr(taken_at, 1, 10) from study_page_test"
                       " union select substr(handed_in_at, 1, 10) from study_exam)"));
    o.wrongBook = bank.integer(QStringLiteral("select count(*) from question where ct='1'"));
    return o;
}

QList<StudyStatistics::ChapterRow> StudyStatistics::chapters(const Bank& bank) {
    struct Figures {
        int questions = 0, tried = 0, unanswered = 0, answers = 0, right = 0;
        QString last;
    };
    // Two passes: the question counts through the groups' index, then the history's rows
    // alone; one join of every question with its history would read the whole bank twice.
    QHash<int, Figures> figures;
    QSqlQuery counts = bank.exec(QStringLiteral(
        "select r.treeid, sum(g.questions) from readtext r join (select readtextid,"
        " count(*) as questions from question group by readtextid) g on g.readtextid = r.id"
        " group by r.treeid"));
    // A chapter with questions but no history keeps zeros for its history figures.
    while (counts.next())
        figures[counts.value(0).toInt()].questions = counts.value(1).toInt();
    QSqlQuery per = bank.exec(QStringLiteral(
        "select r.treeid, sum(s.times_answered > 0), sum(coalesce(s.times_answered, 0) <= 0),"
        " sum(s.times_answered), sum(s.times_right), max(s.last_answered_at)"
        " from study_question s join question q on q.id = s.question_id"
        " join readtext r on r.id = q.readtextid"
        " where s.times_answered > 0 or s.times_unanswered > 0 group by r.treeid"));
    while (per.next()) {
        // A chapter with history but no counted questions still gets an entry, with 0 questions.
        Figures& f = figures[per.value(0).toInt()];
        f.tried = per.value(1).toInt();
        f.unanswered = per.value(2).toInt();
        f.answers = per.value(3).toInt();
        f.right = per.value(4).toInt();
        f.last = Bank::text(per, 5);
    }

    // The exercise-set tree decides which chapters appear and in what order. A chapter is a
    // level-2 node with a positive id; its parent is the unit and its grandparent the part.
    ChapterTree tree;
    tree.build(bank, ViewMode::ExerciseSet);
    const QList<ChapterTree::Node>& nodes = tree.nodes();
    QList<ChapterRow> rows;
    for (const ChapterTree::Node& node : nodes) {
        if (node.level != 2 || node.chapterId <= 0)
            continue;
        ChapterRow row;
        row.chapterId = node.chapterId;
        row.chapter = node.name;
        // A negative parent index leaves unit and part empty.
        if (node.parent >= 0) {
            const ChapterTree::Node& unit = nodes.at(node.parent);
            row.unit = unit.name;
            if (unit.parent >= 0)
                row.part = nodes.at(unit.parent).name;
        }
        // value() returns zeros for a chapter missing from both passes, without adding it to the
        // hash.
        const Figures f = figures.value(node.chapterId);
        row.questions = f.questions;
        row.tried = f.tried;
        row.unanswered = f.unanswered;
        row.answers = f.answers;
        row.right = f.right;
        row.lastPractised = f.last;
        rows.append(row);
    }
    return rows;
}

QList<StudyStatistics::Day> StudyStatistics::pageTestDays(const Bank& bank) {
    QList<Day> days;
    // A test from before answered questions were counted had every graded question answered.
    QSqlQuery query = bank.exec(QStringLiteral(
        "select substr(taken_at, 1, 10), sum(questions), sum(answered), sum(right_answers)"
        " from (select p.taken_at, sum(t.questions) as questions,"
        " coalesce(p.answered, sum(t.questions)) as answered, sum(t.right_answers) as right_answers"
        " from study_page_test p join study_page_test_type t on t.test_id = p.id group by p.id)"
        " group by 1 order by 1"));
    while (query.next()) {
        // A row whose first ten characters are not an ISO date is skipped.
        const QDate day = QDate::fromString(Bank::text(query, 0), Qt::ISODate);
        if (day.isValid())
            days.append(
                {day, query.value(1).toInt(), query.value(2).toInt(), query.value(3).toInt()});
    }
    return days;
}

QList<StudyStatistics::Exam> StudyStatistics::exams(const Bank& bank) {
    QList<Exam> exams;
    // The join yields one row per section, ordered by exam. A new id starts a new Exam, and later
    // rows with that id add to it.
    qint64 current = -1;
    QSqlQuery query = bank.exec(QStringLiteral(
        "select e.id, e.handed_in_at, e.minutes_used, s.section, s.questions, s.right_answers,"
        " e.answered from study_exam e left join study_exam_section s on s.exam_id = e.id"
        " order by e.handed_in_at, e.id, s.rowid"));
    while (query.next()) {
        const qint64 id = query.value(0).toLongLong();
        if (id != current) {
            current = id;
            Exam exam;
            exam.handedIn =
                QDateTime::fromString(Bank::text(query, 1), QString::fromLatin1(kMoment));
            exam.minutesUsed = query.value(2).toInt();
            // A null answered count leaves the -1 default.
            if (!query.isNull(6))
                exam.answered = query.value(6).toInt();
            exams.append(exam);
        }
        // A section name that indexOf rejects adds nothing, but the exam stays listed with its
        // other figures.
        const int s = ExamSection::indexOf(Bank::text(query, 3));
        if (s >= 0) {
            // += sums any repeated section name within one exam.
            exams.last().questions[s] += query.value(4).toInt();
            exams.last().right[s] += query.value(5).toInt();
        }
    }
    return exams;
}

QList<StudyStatistics::TypeRow> StudyStatistics::types(const Bank& bank) {
    QList<TypeRow> rows;
    QSqlQuery query = bank.exec(
        QStringLiteral("select t.title, sum(s.times_answered), sum(s.times_right)"
                       " from study_question s join question q on q.id = s.question_id"
                       " join readtext r on r.id = q.readtextid join qtype t on t.id = r.qtypeid"
                       " where s.times_answered > 0 group by t.title order by min(t.rowid)"));
    while (query.next())
        rows.append({Bank::text(query, 0), query.value(1).toInt(), query.value(2).toInt()});
    return rows;
}

QString StudyStatistics::chapterTip(const Bank& bank, int chapterId) {
    QSqlQuery query =
        bank.exec(QStringLiteral(
                      "select count(*), count(s.question_id), coalesce(sum(s.times_answered), 0),"
                      " coalesce(sum(s.times_right), 0)"
                      " from readtext r join question q on q.readtextid = r.id"
                      " left join study_question s on s.question_id = q.id and s.times_answered > 0"
                      " where r.treeid = ?"),
                  {chapterId});
    if (!query.next())
        return {};
    const int questions = query.value(0).toInt();
    const int tried = query.value(1).toInt();
    // With nothing tried, the tip shows only the question total.
    if (tried == 0)
        return QStringLiteral("共 %1 题，尚未练习").arg(questions);
    return QStringLiteral("已练习 %1/%2 题，正确率 %3")
        .arg(tried)
        .arg(questions)
        .arg(accuracyText(query.value(2).toInt(), query.value(3).toInt()));
}

QStringList StudyStatistics::chapterColumns() {
    return {QStringLiteral("部分"),   QStringLiteral("单元"),    QStringLiteral("章节"),
            QStringLiteral("试题数"), QStringLiteral("已练习"),  QStringLiteral("未作答"),
            QStringLiteral("正确率"), QStringLiteral("最近练习")};
}

QByteArray StudyStatistics::chaptersCsv(const QList<ChapterRow>& rows) {
    QStringList lines;
    lines << chapterColumns().join(QLatin1Char(','));
    for (const ChapterRow& row : rows) {
        // The same accuracy rule as the window, but with an empty cell instead of a dash.
        const int percent = accuracy(row.answers, row.right);
        const QStringList fields = {
            row.part,
            row.unit,
            row.chapter,
            QString::number(row.questions),
            QString::number(row.tried),
            QString::number(row.unanswered),
            percent < 0 ? QString() : QString::number(percent) + QLatin1Char('%'),
            row.lastPractised};
        QStringList quoted;
        for (const QString& field : fields)
            quoted << csvField(field);
        lines << quoted.join(QLatin1Char(','));
    }
    // The byte-order mark comes first; CRLF separates the lines and also ends the last one.
    return QByteArray("\xEF\xBB\xBF") + lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}
