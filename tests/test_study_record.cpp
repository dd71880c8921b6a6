/*
 * Tests the study record that page tests and exam hand-ins write into a question bank, and the
 * statistics, review schedule and CSV export that read it back. Each test builds a fresh bank from
 * kBank, or copies the sample bank, inside one temporary directory. It fixes the clock with
 * Clock::set, drives the real grader, paper drawer or exam paper, then compares rows of the
 * study_* tables or the figures of StudyStatistics and ReviewRecord as "|"-joined strings. cleanup
 * clears the fixed moment after every test so it cannot leak into the next one. writeOlderBank
 * builds banks of earlier record versions, which are then checked after a restore and after an
 * in-place open.
 */
#include "TestSupport.h"
#include "bank/Bank.h"
#include "bank/BankError.h"
#include "bank/BankSchema.h"
#include "core/Clock.h"
#include "examroom/ExamPaper.h"
#include "examroom/ExamParameters.h"
#include "examroom/PaperDrawer.h"
#include "pages/WrongQuestionBank.h"
#include "pagetest/PageGrader.h"
#include "record/ReviewRecord.h"
#include "record/StudyRecord.h"
#include "record/StudyStatistics.h"
#include "services/BankFiles.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Question ids 1-3 single choice, 4-5 multiple choice, 6-7 a case, 8-9 a matching group,
// 10 in a chapter nobody practised. The last chapter's name needs quoting in a CSV file.
const char* const kBank = R"(
[part] 篇一
[section] 单元一
[chapter] 单选章
[group 3]
q: 单一
A: 甲
B: 乙
answer: A
q: 单二
A: 甲
B: 乙
answer: B
q: 单三
A: 甲
B: 乙
answer: A
[chapter] 多选章
[group 6]
q: 多一
A: 甲
B: 乙
C: 丙
answer: AC
q: 多二
A: 甲
B: 乙
answer: AB
[section] 单元二
[chapter] 病例章
[group 10]
text: 病例
q: 问一
A: 甲
B: 乙
answer: A
q: 问二
A: 甲
B: 乙
answer: B
[group 11 opnum=5]
text: 共用选项
q: 配一
answer: A
q: 配二
answer: B
[chapter] 未练章, "引号"
[group 3]
q: 没人答的题
A: 甲
B: 乙
answer: A
)";

// Parses a moment in the same "yyyy-MM-dd hh:mm:ss" form the record stores, so a time set here
// comes back exactly as the expected strings spell it. A string in any other form gives an invalid
// QDateTime.
QDateTime at(const char* moment) {
    return QDateTime::fromString(QLatin1String(moment), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Every row of one table in rowid order, columns joined by "|".
QStringList rows(const Bank& bank, const QString& sql) {
    // The expected strings rely on a NULL column coming back as an empty field: a question seen
    // but never answered reads "3|0|0|||1". An empty result gives an empty list.
    QStringList all;
    QSqlQuery q = bank.exec(sql);
    while (q.next()) {
        QStringList columns;
        // The column count is read from each row's record, so the same helper serves "select *"
        // and any narrower select.
        for (int c = 0; c < q.record().count(); ++c)
            columns << Bank::text(q, c);
        all << columns.join('|');
    }
    return all;
}

// A CSV file read back: fields unquoted, records split at CRLF outside quotes.
QList<QStringList> readCsv(const QByteArray& bytes) {
    QList<QStringList> records;
    QStringList record;
    QString field;
    // quoted is true between an opening quote and its closing quote; commas and CRLF inside that
    // span stay part of the field.
    bool quoted = false;
    const QString text = QString::fromUtf8(bytes);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // A doubled quote inside a quoted field stands for one quote. The field "a""b" reads
            // back as a"b, and the index skips the second quote.
            if (c == '"' && i + 1 < text.size() && text.at(i + 1) == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            record << field;
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n') {
            record << field;
            records << record;
            record.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // Text after the last CRLF is dropped. A final record without its terminator is never
    // returned, which is why csvFields appends "\r\n" before parsing a lone field.
    return records;
}
}  // namespace

class TestStudyRecord : public QObject {
    Q_OBJECT
private:
    // Every file of the run lives in m_dir, and QTemporaryDir removes it when the test object is
    // destroyed.
    QString path(const QString& name) { return m_dir.filePath(name); }
    // A fresh bank from kBank, opened as the program opens its bank.
    void openFixture(Bank& bank, const QString& name) {
        const QString file = path(name);
        // Removing first means the new bank never starts from a file an earlier test or data row
        // left under the same name.
        QFile::remove(file);
        TestSupport::writeBank(file, QString::fromUtf8(kBank));
        BankSchema::openQuestionBank(bank, file);
        bank.exec(QStringLiteral("pragma reverse_unordered_selects=ON"));
    }
    int chapterId(const Bank& bank, const QString& name) {
        // Chapter names in kBank are unique, so the name alone identifies the tree node.
        return bank.integer(QStringLiteral("select id from tree where nodename=?"), {name});
    }
    // The page inputs of `plan` with the given letters ticked (or chosen) per question id.
    PageInputs inputs(const Bank& bank, const PageGrader::Plan& plan,
                      const QHash<int, QString>& letters) {
        // Each option id maps to whether it is ticked and its letter. A drop-down question gets
        // one extra key "a<id>" holding the chosen letter. For question 4 with "A": option A is
        // ticked, B and C are not.
        PageInputs all;
        for (const PageGrader::Group& group : plan.groups)
            for (const PageGrader::Question& q : group.questions) {
                const QString given = letters.value(q.id);
                // "daan" is what an untouched drop-down holds. unansweredInPageTests counts such a
                // question as unanswered, and the exam test uses the same value for matching
                // questions it leaves alone.
                if (q.dropDown)
                    all.insert(QStringLiteral("a%1").arg(q.id),
                               {false, given.isEmpty() ? QStringLiteral("daan") : given});
                for (const QString& option : q.optionIds) {
                    QSqlQuery code =
                        bank.exec(QStringLiteral("select code from opinion where id=?"), {option});
                    // An option with no row in opinion gets an empty letter.
                    const QString letter = code.next() ? Bank::text(code, 0) : QString();
                    all.insert(option, {given.contains(letter), letter});
                }
            }
        return all;
    }
    void pageTest(Bank& bank, const QString& chapter, const QHash<int, QString>& letters,
                  const char* moment) {
        // The clock is set before planning so every row this test writes carries `moment`. It
        // stays set until the next call or until cleanup.
        Clock::set(at(moment));
        const PageGrader::Plan plan =
            PageGrader::plan(bank, chapterId(bank, chapter), ViewMode::ExerciseSet);
        // store writes the scores and the study record together; failedWritesStoreNothing relies
        // on both rolling back when one write fails.
        PageGrader::store(bank, PageGrader::grade(plan, inputs(bank, plan, letters)));
    }
    // Each question's history: id|answered|right|last answered|last right|unanswered.
    QString history(const Bank& bank) {
        // Rows are ordered by question_id and joined with spaces. A question never shown on a
        // graded page has no row at all, so it is absent from this string.
        return rows(bank, QStringLiteral("select question_id, times_answered, times_right,"
                                         " last_answered_at, last_right, times_unanswered"
                                         " from study_question order by question_id"))
            .join(' ');
    }
    // The figures the window shows, as one line each.
    static QString overviewLine(const Bank& bank) {
        // tried|answers|right|unanswered, in the column order the data tables of the unanswered
        // and older-bank tests spell out.
        const StudyStatistics::Overview o = StudyStatistics::overview(bank);
        return QStringLiteral("%1|%2|%3|%4")
            .arg(o.tried)
            .arg(o.answers)
            .arg(o.right)
            .arg(o.unanswered);
    }
    static QString chapterLine(const Bank& bank, const QString& chapter) {
        // Returns an empty string when the chapter is not listed, which then fails the comparison
        // rather than matching anything.
        for (const StudyStatistics::ChapterRow& r : StudyStatistics::chapters(bank))
            if (r.chapter == chapter)
                return QStringList{QString::number(r.questions), QString::number(r.tried),
                                   QString::number(r.unanswered),
                                   StudyStatistics::accuracyText(r.answers, r.right),
                                   r.lastPractised}
                    .join('|');
        return {};
    }
    static QString daysLine(const Bank& bank) {
        // Each page-test day as "date graded/answered/right". The statistics test prints the same
        // days without the answered count.
        QStringList parts;
        for (const StudyStatistics::Day& d : StudyStatistics::pageTestDays(bank))
            parts << QStringLiteral("%1 %2/%3/%4")
                         .arg(d.day.toString(Qt::ISODate))
                         .arg(d.questions)
                         .arg(d.answered)
                         .arg(d.right);
        return parts.join(QStringLiteral(", "));
    }
    // A bank whose record is of `version`: none (0), as the first record wrote it (1), or
    // the current one (2); the last two hold the same history, a page test and an exam.
    void writeOlderBank(const QString& file, int version) {
        // Version 0 is just the bank as writeBank makes it, with no record tables and user_version
        // left as written.
        QFile::remove(file);
        TestSupport::writeBank(file, QString::fromUtf8(kBank));
        if (version == 1) {
            // Version 1 is built by raw SQL in that version's layout: study_question has no
            // times_unanswered column and study_page_test has only four columns. Questions 2 and 3
            // are both counted as answered wrong.
            TestSupport::rawSql(
                file,
                QStringLiteral(
                    "create table study_page_test (id INTEGER PRIMARY KEY, taken_at TEXT,"
                    " chapter_id INTEGER, view TEXT);"
                    "create table study_page_test_type (test_id INTEGER, question_type TEXT,"
                    " questions INTEGER, right_answers INTEGER);"
                    "create table study_question (question_id INTEGER PRIMARY KEY,"
                    " times_answered INTEGER, times_right INTEGER, last_answered_at TEXT,"
                    " last_right INTEGER);"
                    "create table study_exam (id INTEGER PRIMARY KEY, handed_in_at TEXT,"
                    " drawn_single INTEGER, drawn_multiple INTEGER, drawn_case INTEGER,"
                    " drawn_matching INTEGER, minutes_used INTEGER);"
                    "create table study_exam_section (exam_id INTEGER, section TEXT,"
                    " questions INTEGER, right_answers INTEGER);"
                    "create index study_page_test_type_test on study_page_test_type (test_id);"
                    "create index study_exam_section_exam on study_exam_section (exam_id);"
                    // A page test of 单选章: 1 right, 2 and 3 wrong or left blank, which this
                    // version could not tell apart; then an exam answering 1 wrong.
                    "insert into study_page_test values (1, '2026-11-01 09:00:00',"
                    " (select id from tree where nodename='单选章'), 'exercise');"
                    "insert into study_page_test_type values (1, 'A1型题', 3, 1);"
                    "insert into study_exam values (1, '2026-11-02 20:00:00', 1, 0, 0, 0, 30);"
                    "insert into study_exam_section values (1, 'a1', 1, 0);"
                    "insert into study_question values (1, 2, 1, '2026-11-02 20:00:00', 0);"
                    "insert into study_question values (2, 1, 0, '2026-11-01 09:00:00', 0);"
                    "insert into study_question values (3, 1, 0, '2026-11-01 09:00:00', 0);"
                    "pragma user_version=1;"));
        } else if (version == 2) {
            // The named Bank lets this connection exist beside the ones other tests open.
            Bank bank(QStringLiteral("older-%1").arg(version));
            BankSchema::openQuestionBank(bank, file);
            // Question 1 right, 2 wrong and 3 left blank, the same test the version 1 rows
            // describe, except that question 3 now counts as unanswered.
            pageTest(bank, QStringLiteral("单选章"), {{1, "A"}, {2, "A"}}, "2026-11-01 09:00:00");
            Clock::set(at("2026-11-02 20:00:00"));
            // Drawn counts for the four sections, 30 minutes used, section a1 with 1 question and
            // 0 right, and question 1 answered wrong. This matches the exam rows of version 1.
            StudyRecord::addExam(bank, {{1, 0, 0, 0}, 30, {{"a1", 1, 0}}, {{1, false}}});
            // Clears the fixed moment so the rest of the caller runs on the real clock.
            Clock::set({});
            // Version 2 had no daily review.
            bank.exec(QStringLiteral("drop table study_review"));
            bank.exec(QStringLiteral("drop table study_review_log"));
            bank.exec(QStringLiteral("drop table study_setting"));
            bank.exec(QStringLiteral("pragma user_version=2"));
        }
    }

private slots:
    // Every other test writes into m_dir, so without a valid directory nothing else can run.
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    // Clearing the clock after each test or data row keeps a fixed moment from reaching the next
    // one.
    void cleanup() { Clock::set({}); }

    // A bank from the bank builder, and one from an older backup, get the record on open;
    // their designed tables keep every row; the bank tool accepts both.
    void recordTablesOnOpen() {
        // The sample bank is copied so the file in the program directory is never changed.
        const QString built = path(QStringLiteral("built.mdb"));
        QVERIFY(QFile::copy(QStringLiteral(MINGTU_PROGRAM_DIR "/Data/med.mdb"), built));
        // Makes the copy writable whatever permissions the source file carried over.
        QFile::setPermissions(built, QFile::ReadOwner | QFile::WriteOwner);
        // A snapshot of the designed tables' rows, compared again after two opens to show the
        // record leaves them untouched.
        const QString before = TestSupport::bankRows(built);
        QVERIFY(!before.isEmpty());
        const auto check = [](const QString& file) {
            QProcess tool;
            tool.start(QStringLiteral(MINGTU_BANKTOOL), {QStringLiteral("check"), file});
            // The tool gets up to 60 seconds. A non-zero exit code means the tool rejected the
            // file.
            QVERIFY(tool.waitForFinished(60000));
            QCOMPARE(tool.exitCode(), 0);
        };
        check(built);
        {
            Bank bank;
            BankSchema::openQuestionBank(bank, built);
            // The first open stamps user_version with the current record version and creates every
            // record table empty.
            QCOMPARE(bank.integer(QStringLiteral("pragma user_version")),
                     BankSchema::kRecordVersion);
            for (const BankSchema::Table& table : BankSchema::recordTables())
                QCOMPARE(bank.integer(QStringLiteral("select count(*) from %1").arg(table.name)),
                         0);
            QVERIFY(BankSchema::missing(bank).isEmpty());
            QVERIFY(BankSchema::strangers(bank).isEmpty());
            bank.close();
            // Reopening an already upgraded bank must neither fail nor add or change rows; the
            // bankRows comparison below checks this.
            BankSchema::openQuestionBank(bank, built);  // a second open changes nothing
        }
        QCOMPARE(TestSupport::bankRows(built), before);
        check(built);
    }

    void pageTestAddsItsRows() {
        Bank bank;
        openFixture(bank, QStringLiteral("page.mdb"));
        // Question 1 right, 2 wrong, 3 left blank. The trailing 2 of the test row matches the two
        // answered questions.
        pageTest(bank, QStringLiteral("单选章"), {{1, "A"}, {2, "A"}}, "2026-12-01 09:00:00");
        const int chapter = chapterId(bank, QStringLiteral("单选章"));
        QCOMPARE(rows(bank, QStringLiteral("select * from study_page_test")),
                 QStringList{QStringLiteral("1|2026-12-01 09:00:00|%1|exercise|2").arg(chapter)});
        // The score row counts the blank question as wrong, as the result table does.
        QCOMPARE(rows(bank, QStringLiteral("select * from study_page_test_type order by rowid")),
                 QStringList{"1|A1型题|3|1"});
        // Right, wrong, unanswered (seen only).
        QCOMPARE(history(bank), QStringLiteral("1|1|1|2026-12-01 09:00:00|1|0 "
                                               "2|1|0|2026-12-01 09:00:00|0|0 "
                                               "3|0|0|||1"));
        // The same question right, wrong, right.
        pageTest(bank, QStringLiteral("单选章"), {{1, "B"}}, "2026-12-02 10:00:00");
        pageTest(bank, QStringLiteral("单选章"), {{1, "A"}}, "2026-12-04 11:30:00");
        QCOMPARE(rows(bank, QStringLiteral("select * from study_question where question_id=1")),
                 QStringList{"1|3|2|2026-12-04 11:30:00|1|0"});
        // Each page test adds one test row and, with one question type in the chapter, one score
        // row, so three tests give 3 and 3.
        QCOMPARE(bank.integer(QStringLiteral("select count(*) from study_page_test")), 3);
        QCOMPARE(bank.integer(QStringLiteral("select count(*) from study_page_test_type")), 3);

        // Groups of one type add up to one row; the view is the one the test ran in.
        bank.exec(QStringLiteral("update question set scbt='1' where id in (6, 8, 9)"));
        Clock::set(at("2026-12-05 08:00:00"));
        const PageGrader::Plan plan =
            PageGrader::plan(bank, chapterId(bank, QStringLiteral("病例章")), ViewMode::Favourites);
        // Question 6 is right. Question 8 is left at its prompt, so the matching row counts it
        // wrong: 2 questions, 1 right.
        PageGrader::store(bank, PageGrader::grade(plan, inputs(bank, plan, {{6, "A"}, {9, "B"}})));
        QCOMPARE(rows(bank, QStringLiteral("select view from study_page_test where id=4")),
                 QStringList{"favourites"});
        QCOMPARE(rows(bank, QStringLiteral("select question_type, questions, right_answers from"
                                           " study_page_test_type where test_id=4 order by rowid")),
                 (QStringList{"A3/A4型题：每个案例至少有3个提问，每个提问有4-12个备选答案，"
                              "其中正确答案有一个或多个。|1|1",
                              "B型题配伍选择题|2|1"}));
    }

    // A question answered wrong enters the review schedule, due the next day; a right answer
    // moves its next review later, a wrong one brings it back to the next day. A question
    // left blank, and one never answered wrong, stay out.
    void reviewSchedule() {
        Bank bank;
        openFixture(bank, QStringLiteral("review.mdb"));
        // The schedule as due|repetitions|lapses per question, in question order.
        const auto schedule = [&bank] {
            return rows(bank, QStringLiteral("select question_id, due, repetitions, lapses from"
                                             " study_review order by question_id"));
        };
        // Question 2, answered wrong on 12-01, is due on 12-02. Question 1 was right and question
        // 3 was blank, so neither gets a row.
        pageTest(bank, QStringLiteral("单选章"), {{1, "A"}, {2, "A"}}, "2026-12-01 09:00:00");
        QCOMPARE(schedule(), QStringList{"2|2026-12-02|1|0"});

        pageTest(bank, QStringLiteral("单选章"), {{1, "A"}, {2, "B"}}, "2026-12-02 09:00:00");
        // A right review on 12-02 pushes the due date past 12-03. Only the bound is checked, not
        // the exact interval.
        const QStringList later = schedule();
        QCOMPARE(later.size(), 1);
        const QStringList fields = later.first().split(QLatin1Char('|'));
        QVERIFY2(QDate::fromString(fields.at(1), Qt::ISODate) > QDate(2026, 12, 3),
                 qPrintable(later.first()));
        QCOMPARE(fields.mid(2), (QStringList{"2", "0"}));

        // A wrong answer on 12-05 brings question 2 back to 12-06, raises repetitions to 3 and
        // lapses to 1.
        pageTest(bank, QStringLiteral("单选章"), {{2, "A"}}, "2026-12-05 09:00:00");
        QCOMPARE(schedule(), QStringList{"2|2026-12-06|3|1"});
        QCOMPARE(bank.integer(QStringLiteral("pragma user_version")), BankSchema::kRecordVersion);
    }

    // What the review asks for on a day: the due questions, most overdue first (a question
    // whose chapter page was tested days before comes before today's), the count, the next
    // day with a review and the forecast; the exam date caps the plan and lets go of it again
    // when it moves or is cleared; a question taken out of the wrong-question bank leaves.
    void reviewDueAndExamDate() {
        Bank bank;
        openFixture(bank, QStringLiteral("due.mdb"));
        // On 11-28, question 4 ticked "A" against the key "AC" is wrong and due 11-29. Question 5
        // is right.
        pageTest(bank, QStringLiteral("多选章"), {{4, "A"}, {5, "AB"}}, "2026-11-28 10:00:00");
        // On 12-01, questions 1 and 2 are wrong and due 12-02. Question 3 is right.
        pageTest(bank, QStringLiteral("单选章"), {{1, "B"}, {2, "A"}, {3, "A"}},
                 "2026-12-01 09:00:00");
        const QDate dec2(2026, 12, 2);
        QCOMPARE(ReviewRecord::dueCount(bank, QDate(2026, 12, 1)), 1);  // 4, since 11-29
        QCOMPARE(ReviewRecord::dueCount(bank, dec2), 3);
        // Question 4, overdue since 11-29, comes first. Questions 1 and 2, due that day, follow in
        // id order. A limit of 2 keeps only the first two.
        QCOMPARE(ReviewRecord::dueQuestions(bank, dec2), (QList<int>{4, 1, 2}));
        QCOMPARE(ReviewRecord::dueQuestions(bank, dec2, 2), (QList<int>{4, 1}));
        // nextReview looks past the given day: from 12-01 it finds 12-02 even though question 4 is
        // already due, and after 12-02 nothing is left.
        QCOMPARE(ReviewRecord::nextReview(bank, QDate(2026, 12, 1)), std::optional<QDate>(dec2));
        QCOMPARE(ReviewRecord::nextReview(bank, dec2), std::optional<QDate>());
        // The first day's count includes everything overdue. From 11-30 over three days: question
        // 4 on 11-30, none on 12-01, questions 1 and 2 on 12-02.
        QCOMPARE(ReviewRecord::forecast(bank, dec2, 4), (QList<int>{3, 0, 0, 0}));
        QCOMPARE(ReviewRecord::forecast(bank, QDate(2026, 11, 30), 3), (QList<int>{1, 0, 2}));

        // The exam on 12-03: a right review on 12-02 would come back later than that.
        ReviewRecord::setExamDate(bank, QDate(2026, 12, 3));
        // examDate returns the stored date while it is still ahead of the given day.
        QCOMPARE(ReviewRecord::examDate(bank, dec2), std::optional<QDate>(QDate(2026, 12, 3)));
        // On 12-02, question 1 is right and question 2 wrong again, with the exam set for 12-03.
        pageTest(bank, QStringLiteral("单选章"), {{1, "A"}, {2, "A"}}, "2026-12-02 19:00:00");
        const auto state = [&bank](int id) {
            return rows(bank, QStringLiteral("select due, left_schedule from study_review where"
                                             " question_id=%1")
                                  .arg(id))
                .value(0);
        };
        // Question 1's next review is capped at the exam day and flagged left_schedule=1. This
        // flag is what keeps it out of dueQuestions on 12-03.
        QCOMPARE(state(1), QStringLiteral("2026-12-03|1"));  // left: no review before the exam
        QCOMPARE(state(2), QStringLiteral("2026-12-03|0"));  // wrong again: tomorrow
        QCOMPARE(ReviewRecord::dueQuestions(bank, QDate(2026, 12, 3)), (QList<int>{4, 2}));
        // The exam moves to next year: question 1 is planned by the model alone again.
        ReviewRecord::setExamDate(bank, QDate(2027, 1, 20));
        const QStringList free = state(1).split('|');
        QVERIFY2(QDate::fromString(free.at(0), Qt::ISODate) > QDate(2026, 12, 3),
                 qPrintable(state(1)));
        QCOMPARE(free.at(1), QStringLiteral("0"));
        // Clearing the exam date leaves the freed question's plan exactly as it was.
        ReviewRecord::setExamDate(bank, std::nullopt);
        QCOMPARE(state(1), free.join('|'));
        QCOMPARE(ReviewRecord::examDate(bank, dec2), std::optional<QDate>());
        // An exam that is over caps nothing.
        ReviewRecord::setExamDate(bank, QDate(2026, 12, 1));
        QCOMPARE(ReviewRecord::examDate(bank, dec2), std::optional<QDate>());
        QCOMPARE(ReviewRecord::examDate(bank, QDate(2026, 11, 30)),
                 std::optional<QDate>(QDate(2026, 12, 1)));

        // Reviews per week from Monday: the answers on 12-02 to questions already scheduled.
        const QList<ReviewRecord::Week> weeks = ReviewRecord::weeklyRetention(bank);
        QCOMPARE(weeks.size(), 1);
        QCOMPARE(weeks.first().monday, QDate(2026, 11, 30));
        QCOMPARE(weeks.first().reviews, 2);
        QCOMPARE(weeks.first().correct, 1);

        // Removing questions from the wrong-question bank also removes their schedule rows.
        // Question 1 stays.
        WrongQuestionBank::remove(bank, {2, 4});
        QCOMPARE(rows(bank, QStringLiteral("select question_id from study_review")),
                 QStringList{"1"});
    }

    void examAddsItsRows() {
        Bank bank;
        openFixture(bank, QStringLiteral("exam.mdb"));
        // One question per section, so each section's expected row below is small enough to write
        // out.
        QCOMPARE(ExamParameters::store(bank, {"1", "1", "1", "1"}),
                 ExamParameters::Outcome::Stored);
        // A fixed seed makes the drawn paper the same on every run.
        QRandomGenerator random(3);
        PaperDrawer drawer(bank, random);
        drawer.tag();
        drawer.draw(ExamParameters::counts(bank));
        // Single and case answered right, multiple wrong, matching: first right, second not.
        bank.exec(QStringLiteral("update sj set tjda=da where lx in ('a1', 'a3')"));
        bank.exec(QStringLiteral("update sj set tjda='A' where lx='a2'"));
        bank.exec(QStringLiteral("update question set lx=answer where id=8"));
        const QStringList paper =
            rows(bank, QStringLiteral("select tid, lx, tgid from sj order by rowid"));
        Clock::set(at("2026-12-06 20:15:00"));
        ExamPaper(bank).handIn(42);

        // Because rows are joined with "|", "|a3|" matches only the lx column, counting case
        // entries.
        const int caseQuestions = paper.filter(QStringLiteral("|a3|")).size();
        QSet<QString> asked;
        for (const QString& entry : paper)
            asked.insert(entry.section('|', 1, 1));
        // Every question but the second matching one, left at its section tag, is answered.
        const int answered = 1 + 1 + caseQuestions + (asked.contains("a4") ? 1 : 0);
        // The exam row carries the drawn counts 1|1|1|1, the 42 minutes passed to handIn, and the
        // answered count.
        QCOMPARE(rows(bank, QStringLiteral("select * from study_exam")),
                 QStringList{QStringLiteral("1|2026-12-06 20:15:00|1|1|1|1|42|%1").arg(answered)});
        QStringList sections =
            rows(bank, QStringLiteral("select exam_id, section, questions, right_answers"
                                      " from study_exam_section order by rowid"));
        QStringList expectedSections;
        // A section row is expected only for a section the paper actually contains.
        if (asked.contains("a1"))
            expectedSections << "1|a1|1|1";
        if (asked.contains("a2"))
            expectedSections << "1|a2|1|0";
        if (caseQuestions)
            expectedSections << QStringLiteral("1|a3|%1|%1").arg(caseQuestions);
        if (asked.contains("a4"))
            expectedSections << "1|a4|2|1";
        QCOMPARE(sections, expectedSections);
        // Every question of the paper has its history entry; the answered ones carry the
        // hand-in's time.
        QCOMPARE(bank.integer(QStringLiteral("select sum(times_answered) from study_question")),
                 answered);
        // Every answered question's last_answered_at is the hand-in moment set on the clock.
        QCOMPARE(rows(bank, QStringLiteral("select distinct last_answered_at from study_question"
                                           " where times_answered > 0")),
                 QStringList{"2026-12-06 20:15:00"});
        // Matching question 8 is answered right. Question 9 is left unanswered and counts once in
        // times_unanswered.
        if (asked.contains("a4"))
            QCOMPARE(rows(bank, QStringLiteral("select question_id, times_answered, times_right,"
                                               " times_unanswered from study_question where"
                                               " question_id in (8, 9) order by question_id")),
                     (QStringList{"8|1|1|0", "9|0|0|1"}));
    }

    // The record is written in the transaction of what it records: when its own write fails,
    // the test's marks and score rows, or the exam's record, are not stored either.
    void failedWritesStoreNothing() {
        Bank bank;
        openFixture(bank, QStringLiteral("fail.mdb"));
        // A successful test first, so the snapshot below holds real score rows and question flags
        // to compare against.
        pageTest(bank, QStringLiteral("单选章"), {{1, "A"}}, "2026-12-01 09:00:00");
        const QStringList scores = rows(bank, QStringLiteral("select * from fenshu"));
        // ct and ct1 are the question flags the grader sets, snapshotted to show they roll back
        // too.
        const QStringList flags = rows(bank, QStringLiteral("select id, ct, ct1 from question"));
        // A history table without its counting columns: the record's last write fails.
        TestSupport::rawSql(bank.filePath(),
                            QStringLiteral("drop table study_question; create table"
                                           " study_question (question_id INTEGER PRIMARY KEY)"));
        // With no letters given, every question is blank, and the test still tries to write its
        // record and fails with BankError.
        QVERIFY_THROWS_EXCEPTION(
            BankError, pageTest(bank, QStringLiteral("单选章"), {}, "2026-12-02 09:00:00"));
        QCOMPARE(rows(bank, QStringLiteral("select * from fenshu")), scores);
        QCOMPARE(rows(bank, QStringLiteral("select id, ct, ct1 from question")), flags);
        // The study_page_test row written earlier in the same transaction is gone: only the first
        // test's row remains.
        QCOMPARE(bank.integer(QStringLiteral("select count(*) from study_page_test")), 1);

        // Two a1 questions and no others. The hand-in's history write hits the broken table and
        // must take the exam rows down with it.
        ExamParameters::store(bank, {"2", "0", "0", "0"});
        QRandomGenerator random(1);
        PaperDrawer drawer(bank, random);
        drawer.tag();
        drawer.draw(ExamParameters::counts(bank));
        QVERIFY_THROWS_EXCEPTION(BankError, ExamPaper(bank).handIn(10));
        QCOMPARE(bank.integer(QStringLiteral("select count(*) from study_exam")), 0);
        QCOMPARE(bank.integer(QStringLiteral("select count(*) from study_exam_section")), 0);
    }

    // Restore brings back the backup's record; a backup from before the record gets empty
    // record tables; a record table of another shape is refused like any foreign table.
    void restoreAndRecord() {
        Bank bank;
        openFixture(bank, QStringLiteral("live.mdb"));
        // Question 1 answered wrong puts it on the review schedule; that single row is what the
        // backup holds.
        pageTest(bank, QStringLiteral("单选章"), {{1, "B"}}, "2026-12-01 09:00:00");
        const QString backup = path(QStringLiteral("backup.mdb"));
        QString error;
        QVERIFY2(BankFiles::backup(bank, backup, &error), qPrintable(error));
        const QString recorded = history(bank);
        const QStringList scheduled = rows(bank, QStringLiteral("select * from study_review"));
        QCOMPARE(scheduled.size(), 1);
        // A second test changes both the history and the schedule, so the restore has something to
        // undo.
        pageTest(bank, QStringLiteral("单选章"), {{1, "A"}, {2, "B"}}, "2026-12-02 09:00:00");
        QVERIFY(history(bank) != recorded);
        QVERIFY(rows(bank, QStringLiteral("select * from study_review")) != scheduled);

        // Restore brings back the backup's history, schedule and single page-test row, and stamps
        // the current record version.
        QVERIFY2(BankFiles::restore(bank, backup, &error), qPrintable(error));
        QCOMPARE(history(bank), recorded);
        QCOMPARE(rows(bank, QStringLiteral("select * from study_review")), scheduled);
        QCOMPARE(bank.integer(QStringLiteral("select count(*) from study_page_test")), 1);
        QCOMPARE(bank.integer(QStringLiteral("pragma user_version")), BankSchema::kRecordVersion);

        // An older backup: no record tables, user_version 0.
        const QString older = path(QStringLiteral("older.mdb"));
        // A bank straight from writeBank, without record tables or a record version.
        TestSupport::writeBank(older, QString::fromUtf8(kBank));
        const QString olderRows = TestSupport::bankRows(older);
        QVERIFY2(BankFiles::restore(bank, older, &error), qPrintable(error));
        // The designed tables match the older file row for row, and the record tables exist but
        // are empty.
        QCOMPARE(TestSupport::bankRows(bank.filePath()), olderRows);
        QCOMPARE(bank.integer(QStringLiteral("select count(*) from study_question")), 0);
        QCOMPARE(bank.integer(QStringLiteral("pragma user_version")), BankSchema::kRecordVersion);

        const QString odd = path(QStringLiteral("odd.mdb"));
        TestSupport::writeBank(odd, QString::fromUtf8(kBank));
        // A study_question table with only one column is of another shape than the record's.
        TestSupport::rawSql(odd,
                            QStringLiteral("create table study_question (question_id INTEGER)"));
        // The refusal names the table and leaves the live bank as it was before the attempt.
        QVERIFY(!BankFiles::restore(bank, odd, &error));
        QVERIFY2(error.contains(QStringLiteral("study_question")), qPrintable(error));
        QCOMPARE(TestSupport::bankRows(bank.filePath()), olderRows);
    }

    // The overview is questions|tried|answers|right|days|wrong book. 10 questions in kBank; 8
    // tried (1, 2, 3, 6, 7, 8, 9 in page tests plus 4 in the exam); 12 answers (3+3+4+2); 8 right
    // (2+2+3+1); 3 days (12-01, 12-03 and the exam on 12-05); 2 in the wrong book.
    void statistics_data() {
        QTest::addColumn<QString>("figure");
        QTest::addColumn<QString>("expected");
        // questions|tried|answers|right|days|wrong book
        QTest::newRow("overview") << "overview"
                                  << "10|8|12|8|3|2";
        // part|unit|chapter|questions|tried|accuracy|last practised
        QTest::newRow("chapter with an exam answer")
            << "chapter 单选章"
            << "篇一|单元一|单选章|3|3|57%|2026-12-05 20:00:00";
        // 单选章 above has 7 answers (six from page tests, one from the exam) and 4 right, so 4/7
        // shows as 57%. 多选章 has only question 4 tried, once, in the exam, and it was right.
        QTest::newRow("chapter half tried") << "chapter 多选章"
                                            << "篇一|单元一|多选章|2|1|100%|2026-12-05 20:00:00";
        QTest::newRow("chapter of two types") << "chapter 病例章"
                                              << "篇一|单元二|病例章|4|4|75%|2026-12-03 08:30:00";
        // An untried chapter shows "—" for accuracy and an empty last-practised field.
        QTest::newRow("chapter never practised") << "chapter 未练章, \"引号\""
                                                 << "篇一|单元二|未练章, \"引号\"|1|0|—|";
        // Types are per question type. The exam's a1 answer joins A1型题 as 6+1 answers with 4
        // right. The label "病例" passed for the 病例章 test does not appear; its four answers split
        // into the case type (2/1) and the matching type (2/2).
        QTest::newRow("types") << "types"
                               << "A1型题 7/4, X型题 1/1, A3/A4型题：每个案例至少有3个提问，每个"
                                  "提问有4-12个备选答案，其中正确答案有一个或多个。 2/1, "
                                  "B型题配伍选择题 2/2";
        // Only page tests make up the days figure, so the exam day 12-05 is absent.
        QTest::newRow("page tests per day") << "days"
                                            << "2026-12-01 6/4, 2026-12-03 4/3";
        // The four sections in order, as questions/right: a1 1/0, a2 1/1, and two empty sections.
        QTest::newRow("exams") << "exams"
                               << "2026-12-05 20:00:00 42 min 1/0 1/1 0/0 0/0";
        QTest::newRow("tip of a tried chapter") << "tip 单选章"
                                                << "已练习 3/3 题，正确率 57%";
        QTest::newRow("tip of a chapter half tried") << "tip 多选章"
                                                     << "已练习 1/2 题，正确率 100%";
        QTest::newRow("tip of an untried chapter") << "tip 未练章, \"引号\""
                                                   << "共 1 题，尚未练习";
    }
    // A known history: three page tests on two days, one exam, two questions in the
    // wrong-question book.
    void statistics() {
        QFETCH(QString, figure);
        QFETCH(QString, expected);
        Bank bank;
        openFixture(bank, QStringLiteral("statistics.mdb"));
        const auto test = [&](const char* moment, const QString& chapter, const QString& type,
                              const QList<StudyRecord::Answer>& answers) {
            Clock::set(at(moment));
            // The PageTest is built by hand, bypassing the grader, so the figures rest only on the
            // answers listed here.
            StudyRecord::PageTest t{chapterId(bank, chapter), ViewMode::ExerciseSet, {}, answers};
            for (const StudyRecord::Answer& a : answers)
                t.types.append({type, 1, a.right ? 1 : 0});
            StudyRecord::addPageTest(bank, t);
        };
        test("2026-12-01 09:00:00", "单选章", "A1型题", {{1, true}, {2, false}, {3, true}});
        test("2026-12-01 10:00:00", "单选章", "A1型题", {{1, true}, {2, true}, {3, false}});
        test("2026-12-03 08:30:00", "病例章", "病例",
             {{6, true}, {7, false}, {8, true}, {9, true}});
        Clock::set(at("2026-12-05 20:00:00"));
        // Drawn counts {1,1,0,0}, 42 minutes, sections a1 1/0 and a2 1/1, and answers for question
        // 1 (wrong) and question 4 (right).
        StudyRecord::addExam(
            bank, {{1, 1, 0, 0}, 42, {{"a1", 1, 0}, {"a2", 1, 1}}, {{1, false}, {4, true}}});
        // ct='1' puts questions 2 and 7 in the wrong-question book, which gives the overview's
        // last figure, 2.
        bank.exec(QStringLiteral("update question set ct='1' where id in (2, 7)"));

        QString actual;
        if (figure == QLatin1String("overview")) {
            const StudyStatistics::Overview o = StudyStatistics::overview(bank);
            actual = QStringLiteral("%1|%2|%3|%4|%5|%6")
                         .arg(o.questions)
                         .arg(o.tried)
                         .arg(o.answers)
                         .arg(o.right)
                         .arg(o.days)
                         .arg(o.wrongBook);
        } else if (figure.startsWith(QLatin1String("chapter "))) {
            // figure.mid(8) strips "chapter " and leaves the chapter name, commas and quotes
            // included.
            for (const StudyStatistics::ChapterRow& r : StudyStatistics::chapters(bank))
                if (r.chapter == figure.mid(8))
                    actual = QStringList{r.part,
                                         r.unit,
                                         r.chapter,
                                         QString::number(r.questions),
                                         QString::number(r.tried),
                                         StudyStatistics::accuracyText(r.answers, r.right),
                                         r.lastPractised}
                                 .join('|');
        } else if (figure == QLatin1String("types")) {
            QStringList parts;
            for (const StudyStatistics::TypeRow& r : StudyStatistics::types(bank))
                parts << QStringLiteral("%1 %2/%3").arg(r.type).arg(r.answers).arg(r.right);
            actual = parts.join(QStringLiteral(", "));
        } else if (figure == QLatin1String("days")) {
            QStringList parts;
            for (const StudyStatistics::Day& d : StudyStatistics::pageTestDays(bank))
                parts << QStringLiteral("%1 %2/%3")
                             .arg(d.day.toString(Qt::ISODate))
                             .arg(d.questions)
                             .arg(d.right);
            actual = parts.join(QStringLiteral(", "));
        } else if (figure == QLatin1String("exams")) {
            QStringList parts;
            for (const StudyStatistics::Exam& e : StudyStatistics::exams(bank)) {
                QString line = e.handedIn.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
                               QStringLiteral(" %1 min").arg(e.minutesUsed);
                for (int s = 0; s < 4; ++s)
                    line += QStringLiteral(" %1/%2").arg(e.questions[s]).arg(e.right[s]);
                parts << line;
            }
            actual = parts.join(QStringLiteral(", "));
        } else if (figure.startsWith(QLatin1String("tip "))) {
            // figure.mid(4) strips "tip ".
            actual = StudyStatistics::chapterTip(bank, chapterId(bank, figure.mid(4)));
        }
        QCOMPARE(actual, expected);

        // The chapter table read back from its CSV file.
        const QByteArray csv = StudyStatistics::chaptersCsv(StudyStatistics::chapters(bank));
        // The file starts with the UTF-8 byte order mark, and mid(3) drops it before parsing.
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        const QList<QStringList> records = readCsv(csv.mid(3));
        QCOMPARE(records.value(0), StudyStatistics::chapterColumns());
        // A header plus one record for each of the four chapters.
        QCOMPARE(records.size(), 5);
        // The CSV differs from the on-screen table for an untried chapter: accuracy is an empty
        // field where the table shows "—".
        QCOMPARE(records.value(4),
                 (QStringList{"篇一", "单元二", "未练章, \"引号\"", "1", "0", "0", "", ""}));
        // The sixth column is the unanswered count, 0 here because addPageTest was given answers
        // only.
        QCOMPARE(records.value(1), (QStringList{"篇一", "单元一", "单选章", "3", "3", "0", "57%",
                                                "2026-12-05 20:00:00"}));
    }

    // Page tests graded through the real grader, with questions left blank. Each test is
    // "chapter date time id=letters…"; a question left out is not answered.
    void unansweredInPageTests_data() {
        QTest::addColumn<QStringList>("tests");
        QTest::addColumn<QString>("chapter");
        // tried|answers|right|unanswered over the whole record
        QTest::addColumn<QString>("overview");
        // questions|tried|unanswered|accuracy|last practised
        QTest::addColumn<QString>("chapterRow");
        // per day: graded/answered/right
        QTest::addColumn<QString>("days");
        // Only question 6 is answered, and it is right. The other three questions of the chapter
        // count as unanswered.
        QTest::newRow("one of four answered, right")
            << QStringList{"病例章 2026-12-01 09:00:00 6=A"} << "病例章"
            << "1|1|1|3"
            << "4|1|3|100%|2026-12-01 09:00:00"
            << "2026-12-01 4/1/1";
        // Question 1 answered "B" against the key "A" is wrong, so accuracy is 0%. Questions 2 and
        // 3 are unanswered.
        QTest::newRow("one of three answered, wrong")
            << QStringList{"单选章 2026-12-01 09:00:00 1=B"} << "单选章"
            << "1|1|0|2"
            << "3|1|2|0%|2026-12-01 09:00:00"
            << "2026-12-01 3/1/0";
        // Nothing answered: no question is tried, accuracy is "—", last practised is empty, and
        // the day still lists 3 graded questions.
        QTest::newRow("nothing answered") << QStringList{"单选章 2026-12-01 09:00:00"} << "单选章"
                                          << "0|0|0|3"
                                          << "3|0|3|—|"
                                          << "2026-12-01 3/0/0";
        // Question 7 "B" is right and drop-down 8 "B" is wrong. Question 9 is left at "daan" and
        // question 6 is blank, so both count as unanswered.
        QTest::newRow("a drop-down chosen is answered, one left at its prompt is not")
            << QStringList{"病例章 2026-12-01 09:00:00 8=B 7=B"} << "病例章"
            << "2|2|1|2"
            << "4|2|2|50%|2026-12-01 09:00:00"
            << "2026-12-01 4/2/1";
        // Ticking only "A" of the key "AC" counts as an answer, graded wrong; question 5 stays
        // unanswered.
        QTest::newRow("a multiple choice half ticked is answered")
            << QStringList{"多选章 2026-12-01 09:00:00 4=A"} << "多选章"
            << "1|1|0|1"
            << "2|1|1|0%|2026-12-01 09:00:00"
            << "2026-12-01 2/1/0";
        // Unanswered counts questions never answered, not blank occurrences. Question 3 was blank
        // twice and questions 1 and 2 once, yet the figure is 1.
        QTest::newRow("left blank, then answered")
            << QStringList{"单选章 2026-12-01 09:00:00", "单选章 2026-12-02 10:00:00 1=A 2=A"}
            << "单选章"
            << "2|2|1|1"
            << "3|2|1|50%|2026-12-02 10:00:00"
            << "2026-12-01 3/0/0, 2026-12-02 3/2/1";
        // The blank second test adds a day with 0 answered but leaves question 1's tried state and
        // its last-practised time of 12-01.
        QTest::newRow("answered, then left blank: still practised, last practised kept")
            << QStringList{"单选章 2026-12-01 09:00:00 1=A", "单选章 2026-12-02 10:00:00"}
            << "单选章"
            << "1|1|1|2"
            << "3|1|2|100%|2026-12-01 09:00:00"
            << "2026-12-01 3/1/1, 2026-12-02 3/0/0";
    }
    void unansweredInPageTests() {
        QFETCH(QStringList, tests);
        QFETCH(QString, chapter);
        QFETCH(QString, overview);
        QFETCH(QString, chapterRow);
        QFETCH(QString, days);
        Bank bank;
        openFixture(bank, QStringLiteral("unanswered.mdb"));
        for (const QString& test : tests) {
            // words[0] is the chapter, words[1] and words[2] are the moment, and the rest are
            // "id=letters". "6=A" becomes letters[6] = "A".
            const QStringList words = test.split(' ');
            QHash<int, QString> letters;
            for (const QString& given : words.mid(3))
                letters.insert(given.section('=', 0, 0).toInt(), given.section('=', 1));
            const QByteArray moment = (words.at(1) + ' ' + words.at(2)).toLatin1();
            pageTest(bank, words.at(0), letters, moment.constData());
        }
        QCOMPARE(overviewLine(bank), overview);
        QCOMPARE(chapterLine(bank, chapter), chapterRow);
        QCOMPARE(daysLine(bank), days);
        // The types count answers only; a blank question adds nothing to them.
        int typeAnswers = 0;
        for (const StudyStatistics::TypeRow& row : StudyStatistics::types(bank))
            typeAnswers += row.answers;
        // Summed over all types, answers equal the overview's answers figure, because blank
        // questions add nothing to the type rows.
        QCOMPARE(typeAnswers, overview.section('|', 1, 1).toInt());
    }

    // The sample bank's default paper (81 entries), handed in with some entries answered
    // through the exam room's own store. The figures count what was answered; the exam's
    // score still counts every question of the paper.
    void unansweredInAnExam_data() {
        QTest::addColumn<int>("answeredEntries");
        QTest::newRow("none of 81 answered") << 0;
        QTest::newRow("12 of 81 answered") << 12;
        QTest::newRow("all 81 answered") << 81;
    }
    void unansweredInAnExam() {
        QFETCH(int, answeredEntries);
        const QString file = path(QStringLiteral("exam-%1.mdb").arg(answeredEntries));
        QFile::remove(file);
        // The sample bank is used because its default paper has the 81 entries this test relies
        // on.
        QVERIFY(QFile::copy(QStringLiteral(MINGTU_PROGRAM_DIR "/Data/med.mdb"), file));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        Bank bank;
        BankSchema::openQuestionBank(bank, file);
        QRandomGenerator random(1);
        PaperDrawer drawer(bank, random);
        drawer.tag();
        drawer.draw(ExamParameters::counts(bank));
        ExamPaper paper(bank);
        // Entries come from the drawn paper before anything is answered.
        const QList<ExamPaper::Entry> entries = paper.entries();
        QCOMPARE(entries.size(), 81);

        // Entries answered spread over the paper, right and wrong by turns; of a matching
        // group every other question is answered, so that a group can be answered in part.
        QSet<int> onPaper;
        QSet<int> answered;
        int right = 0;
        int turn = 0;
        QSqlQuery options = bank.prepare(
            QStringLiteral("select id, code from opinion where questionid=? order by rowid"));
        QSqlQuery key = bank.prepare(QStringLiteral("select answer from question where id=?"));
        for (int i = 0; i < entries.size(); ++i) {
            const ExamPaper::Entry& e = entries.at(i);
            // A matching entry stands for several questions, listed by answerElements. Any other
            // entry is one question, its tgid.
            const QStringList ids =
                e.lx == QLatin1String("a4") ? paper.answerElements(e) : QStringList{e.tgid};
            for (const QString& id : ids)
                onPaper.insert(id.toInt());
            // Entry i is answered exactly when i*k/n and (i+1)*k/n differ under integer division.
            // Over n entries this picks exactly k, spread evenly. With k=12 and n=81, entry 6 is
            // the first: 72/81 is 0 and 84/81 is 1.
            if (answeredEntries == 0 ||
                i * answeredEntries / entries.size() == (i + 1) * answeredEntries / entries.size())
                continue;
            PageInputs inputs;
            if (e.lx == QLatin1String("a4")) {
                for (int k = 0; k < ids.size(); ++k) {
                    QString letter = QStringLiteral("daan");
                    // Only even-indexed questions of a matching group are answered, so a group can
                    // be partly answered. The others stay at "daan".
                    if (k % 2 == 0) {
                        Bank::run(key, {ids.at(k)});
                        key.next();
                        // turn alternates right and wrong across every answered question of the
                        // paper, matching or not.
                        const bool good = turn++ % 2 == 0;
                        // "Z" is used as a wrong letter for a drop-down.
                        letter = good ? Bank::text(key, 0) : QStringLiteral("Z");
                        // finish releases the prepared query's result so it can be run again for
                        // the next question.
                        key.finish();
                        answered.insert(ids.at(k).toInt());
                        right += good ? 1 : 0;
                    }
                    inputs.insert(ids.at(k), {false, letter});
                }
            } else {
                const bool good = turn++ % 2 == 0;
                // A wrong answer: one option outside the key, or, where the key holds every
                // option, the first one alone.
                QList<QPair<QString, QString>> choices;
                Bank::run(options, {e.tgid});
                while (options.next())
                    choices.append({Bank::text(options, 0), Bank::text(options, 1)});
                // Starts from the first option, so a key that holds every option still gets a
                // wrong answer: that option alone.
                QString wrong = choices.value(0).second;
                for (const auto& [id, code] : choices)
                    if (!e.da.contains(code)) {
                        wrong = code;
                        break;
                    }
                for (const auto& [id, code] : choices)
                    inputs.insert(id, {good ? e.da.contains(code) : code == wrong, code});
                answered.insert(e.tgid.toInt());
                right += good ? 1 : 0;
            }
            // storeAnswer must report something for every answered entry.
            QVERIFY(!paper.storeAnswer(e, inputs).isEmpty());
        }
        // The paper holds no question twice: each answer is one question's only one.
        int occurrences = 0;
        for (const ExamPaper::Entry& e : entries)
            occurrences += e.lx == QLatin1String("a4") ? paper.answerElements(e).size() : 1;
        // The count of occurrences equals the count of distinct questions, so no question appears
        // twice. The answered set's size is therefore also the number of answers.
        QCOMPARE(occurrences, onPaper.size());
        // answeredCount counts entries, so a matching entry answered only in part still counts
        // once.
        QCOMPARE(paper.answeredCount(), answeredEntries);

        Clock::set(at("2026-12-06 20:15:00"));
        paper.handIn(50);
        const int tried = answered.size();
        // Each question is answered at most once, so tried equals answers. Unanswered is every
        // other question on the paper.
        QCOMPARE(overviewLine(bank),
                 QStringLiteral("%1|%1|%2|%3").arg(tried).arg(right).arg(onPaper.size() - tried));
        int chapterTried = 0;
        int chapterUnanswered = 0;
        for (const StudyStatistics::ChapterRow& row : StudyStatistics::chapters(bank)) {
            chapterTried += row.tried;
            chapterUnanswered += row.unanswered;
        }
        QCOMPARE(chapterTried, tried);
        // Summed over all chapters, tried and unanswered match the whole paper's figures.
        QCOMPARE(chapterUnanswered, onPaper.size() - tried);
        const QList<StudyStatistics::Exam> exams = StudyStatistics::exams(bank);
        QCOMPARE(exams.size(), 1);
        QCOMPARE(exams.first().answered, tried);
        // The exam's totals count every question on the paper, answered or not, while answered
        // counts only those given an answer.
        QCOMPARE(exams.first().totalQuestions(), onPaper.size());
        QCOMPARE(exams.first().totalRight(), right);
        // A question left blank in its only appearance has no answer count, one unanswered count,
        // and no last-answered time.
        QCOMPARE(bank.integer(QStringLiteral("select count(*) from study_question where"
                                             " times_answered=0 and times_unanswered=1 and"
                                             " last_answered_at is null")),
                 onPaper.size() - tried);
    }

    // Banks from before this record version and of this version: the bank tool accepts them,
    // restore takes them, and opening one keeps its history. Version 1 could not tell a blank
    // answer from a wrong one: its counts stay as graded then, every question answered.
    void olderBanks_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("history");
        QTest::addColumn<QString>("overview");  // tried|answers|right|unanswered
        QTest::addColumn<QString>("days");
        QTest::addColumn<int>("examAnswered");
        // -2 marks "no exam at all", as expectRecord maps an empty exam list to it.
        QTest::newRow("version 0, no record") << 0 << ""
                                              << "0|0|0|0"
                                              << "" << -2;
        // In version 1 question 3 stays answered and wrong, with no unanswered count: 3 tried, 4
        // answers, 1 right, 0 unanswered. The day shows 3/3/1. The exam's answered figure reads -1
        // after migration.
        QTest::newRow("version 1 with history")
            << 1
            << "1|2|1|2026-11-02 20:00:00|0|0 2|1|0|2026-11-01 09:00:00|0|0 "
               "3|1|0|2026-11-01 09:00:00|0|0"
            << "3|4|1|0"
            << "2026-11-01 3/3/1" << -1;
        // In version 2 question 3 is unanswered: 2 tried, 3 answers, 1 right, 1 unanswered. The
        // day shows 3/2/1 and the exam reports 1 answered.
        QTest::newRow("version 2 with history")
            << 2 << "1|2|1|2026-11-02 20:00:00|0|0 2|1|0|2026-11-01 09:00:00|0|0 3|0|0|||1"
            << "2|3|1|1"
            << "2026-11-01 3/2/1" << 1;
    }
    void olderBanks() {
        QFETCH(int, version);
        QFETCH(QString, history);
        QFETCH(QString, overview);
        QFETCH(QString, days);
        QFETCH(int, examAnswered);
        const QString older = path(QStringLiteral("older-%1.mdb").arg(version));
        writeOlderBank(older, version);
        {
            Bank check(QStringLiteral("version-check"));
            // Opened read-only rather than through openQuestionBank, so the version read is the
            // file's own, before any upgrade.
            check.openReadOnly(older);
            QCOMPARE(check.integer(QStringLiteral("pragma user_version")), version);
        }
        QProcess tool;
        tool.start(QStringLiteral(MINGTU_BANKTOOL), {QStringLiteral("check"), older});
        QVERIFY(tool.waitForFinished(60000));
        // The tool's output becomes the failure message if it rejects the file.
        QVERIFY2(tool.exitCode() == 0, tool.readAll().constData());
        QString error;
        QVERIFY2(BankFiles::isBank(older, &error), qPrintable(error));

        // Every route into the bank must end at the current version with no missing or foreign
        // tables, and with the history and figures of the data row.
        const auto expectRecord = [&](const Bank& bank) {
            QCOMPARE(bank.integer(QStringLiteral("pragma user_version")),
                     BankSchema::kRecordVersion);
            QVERIFY(BankSchema::missing(bank).isEmpty());
            QVERIFY(BankSchema::strangers(bank).isEmpty());
            QCOMPARE(this->history(bank), history);
            QCOMPARE(overviewLine(bank), overview);
            QCOMPARE(daysLine(bank), days);
            const QList<StudyStatistics::Exam> exams = StudyStatistics::exams(bank);
            QCOMPARE(exams.isEmpty() ? -2 : exams.first().answered, examAnswered);
        };
        // Restored into the live bank.
        Bank live;
        openFixture(live, QStringLiteral("live-%1.mdb").arg(version));
        // The live bank starts from kBank and is replaced by the older file.
        QVERIFY2(BankFiles::restore(live, older, &error), qPrintable(error));
        expectRecord(live);
        // Opened in place, twice: the second open changes nothing.
        const QString opened = path(QStringLiteral("opened-%1.mdb").arg(version));
        QFile::remove(opened);
        QVERIFY(QFile::copy(older, opened));
        // Two opens of the same copy: the first upgrades it, the second must find nothing to
        // change.
        for (int open = 0; open < 2; ++open) {
            Bank bank(QStringLiteral("opened"));
            BankSchema::openQuestionBank(bank, opened);
            expectRecord(bank);
        }
        // The migrated record goes on: a blank question adds to the unanswered count only.
        Bank bank(QStringLiteral("opened"));
        BankSchema::openQuestionBank(bank, opened);
        // Only question 1 answered, so question 3 is blank once more.
        pageTest(bank, QStringLiteral("单选章"), {{1, "A"}}, "2026-12-01 09:00:00");
        // Version 2 had already counted question 3 once as unanswered, giving 2. Versions 1 and 0
        // start from no unanswered count, giving 1.
        QCOMPARE(bank.integer(QStringLiteral("select times_unanswered from study_question"
                                             " where question_id=3")),
                 version == 2 ? 2 : 1);
        // Question 1 was already tried in versions 1 and 2. Only version 0 gains it as a newly
        // tried question.
        QCOMPARE(StudyStatistics::overview(bank).tried,
                 overview.section('|', 0, 0).toInt() + (version == 0 ? 1 : 0));
    }

    // A bank that says it is of this version but lacks a column of it is refused, naming it.
    void currentVersionWithoutItsColumns() {
        const QString odd = path(QStringLiteral("odd-version.mdb"));
        // Version 1's layout labelled as version 2, so nothing would migrate it.
        writeOlderBank(odd, 1);
        TestSupport::rawSql(odd, QStringLiteral("pragma user_version=2"));
        QString error;
        // The refusal names the missing column, and the bank tool rejects the file too.
        QVERIFY(!BankFiles::isBank(odd, &error));
        QVERIFY2(error.contains(QStringLiteral("times_unanswered")), qPrintable(error));
        QProcess tool;
        tool.start(QStringLiteral(MINGTU_BANKTOOL), {QStringLiteral("check"), odd});
        QVERIFY(tool.waitForFinished(60000));
        QVERIFY(tool.exitCode() != 0);
    }

    // Fields as the CSV file holds them: what a spreadsheet would run as a formula starts
    // with a quote; quoting for commas, quotes and line breaks comes after.
    void csvFields_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        // A field is prefixed with "'" only when its first character is =, +, -, @, tab or
        // carriage return. Quoting then wraps fields holding a comma, quote or line break, so
        // "\r=1" gets both.
        QTest::newRow("plain") << "内科学"
                               << "内科学";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("equals") << "=1+1"
                                << "'=1+1";
        QTest::newRow("plus") << "+86 10"
                              << "'+86 10";
        QTest::newRow("minus") << "-2+3"
                               << "'-2+3";
        QTest::newRow("at") << "@SUM(A1:A9)"
                            << "'@SUM(A1:A9)";
        QTest::newRow("tab") << "\t=1"
                             << "'\t=1";
        QTest::newRow("carriage return, quoted for its line break") << "\r=1"
                                                                    << "\"'\r=1\"";
        QTest::newRow("formula with quotes and commas")
            << "=HYPERLINK(\"http://x\",\"y\")"
            << "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"";
        // Signs after the first character, a leading blank, and the table's dash are left alone.
        QTest::newRow("sign inside") << "A=B-C"
                                     << "A=B-C";
        QTest::newRow("leading blank") << " =1"
                                       << " =1";
        QTest::newRow("dash of the table") << "—"
                                           << "—";
        QTest::newRow("comma") << "一,二"
                               << "\"一,二\"";
        QTest::newRow("quote") << "未练章 \"引号\""
                               << "\"未练章 \"\"引号\"\"\"";
        QTest::newRow("line break") << "一\n二"
                                    << "\"一\n二\"";
    }
    void csvFields() {
        QFETCH(QString, text);
        QFETCH(QString, field);
        // csvField on its own must give exactly the expected field.
        QCOMPARE(StudyStatistics::csvField(text), field);
        // The same field in the chapter table's file, in its place and nowhere else.
        StudyStatistics::ChapterRow row;
        row.part = text;
        row.chapter = QStringLiteral("章");
        const QList<QStringList> records = readCsv(StudyStatistics::chaptersCsv({row}).mid(3));
        QCOMPARE(records.size(), 2);
        // The expected field is parsed by the same reader after adding the CRLF that readCsv needs
        // to return a record.
        QCOMPARE(records.at(1).value(0), readCsv((field + "\r\n").toUtf8()).value(0).value(0));
        // The chapter still lands in the third column, so the field's quoting kept every column in
        // place.
        QCOMPARE(records.at(1).value(2), QStringLiteral("章"));
    }

private:
    // All test files are created here and removed with it.
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestStudyRecord)
#include "test_study_record.moc"
