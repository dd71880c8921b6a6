#include "TestSupport.h"
#include "bank/Bank.h"
#include "bank/BankError.h"
#include "bank/BankSchema.h"
#include "core/Clock.h"
#include "examroom/ExamPaper.h"
#include "examroom/ExamParameters.h"
#include "examroom/PaperDrawer.h"
#include "pagetest/PageGrader.h"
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

QDateTime at(const char* moment) {
    return QDateTime::fromString(QLatin1String(moment), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Every row of one table in rowid order, columns joined by "|".
QStringList rows(const Bank& bank, const QString& sql) {
    QStringList all;
    QSqlQuery q = bank.exec(sql);
    while (q.next()) {
        QStringList columns;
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
    bool quoted = false;
    const QString text = QString::fromUtf8(bytes);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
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
    return records;
}
}  // namespace

class TestStudyRecord : public QObject {
    Q_OBJECT
private:
    QString path(const QString& name) { return m_dir.filePath(name); }
    // A fresh bank from kBank, opened as the program opens its bank.
    void openFixture(Bank& bank, const QString& name) {
        const QString file = path(name);
        QFile::remove(file);
        TestSupport::writeBank(file, QString::fromUtf8(kBank));
        bank.openQuestionBank(file);
        bank.exec(QStringLiteral("pragma reverse_unordered_selects=ON"));
    }
    int chapterId(const Bank& bank, const QString& name) {
        return bank.integer(QStringLiteral("select id from tree where nodename=?"), {name});
    }
    // The page inputs of `plan` with the given letters ticked (or chosen) per question id.
    PageInputs inputs(const Bank& bank, const PageGrader::Plan& plan,
                      const QHash<int, QString>& letters) {
        PageInputs all;
        for (const PageGrader::Group& group : plan.groups)
            for (const PageGrader::Question& q : group.questions) {
                const QString given = letters.value(q.id);
                if (q.dropDown)
                    all.insert(QStringLiteral("a%1").arg(q.id),
                               {false, given.isEmpty() ? QStringLiteral("daan") : given});
                for (const QString& option : q.optionIds) {
                    QSqlQuery code =
                        bank.exec(QStringLiteral("select code from opinion where id=?"), {option});
                    const QString letter = code.next() ? Bank::text(code, 0) : QString();
                    all.insert(option, {given.contains(letter), letter});
                }
            }
        return all;
    }
    void pageTest(Bank& bank, const QString& chapter, const QHash<int, QString>& letters,
                  const char* moment) {
        Clock::set(at(moment));
        const PageGrader::Plan plan =
            PageGrader::plan(bank, QString::number(chapterId(bank, chapter)), ViewMode::ExerciseSet);
        PageGrader::store(bank, PageGrader::grade(plan, inputs(bank, plan, letters)));
    }
    QString history(const Bank& bank) {
        return rows(bank, QStringLiteral("select question_id, times_answered, times_right,"
                                         " last_answered_at, last_right from study_question"
                                         " order by question_id"))
            .join(' ');
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void cleanup() { Clock::set({}); }

    // A bank from the bank builder, and one from an older backup, get the record on open;
    // their designed tables keep every row; the bank tool accepts both.
    void recordTablesOnOpen() {
        const QString built = path(QStringLiteral("built.mdb"));
        QVERIFY(QFile::copy(QStringLiteral(MINGTU_PROGRAM_DIR "/Data/med.mdb"), built));
        QFile::setPermissions(built, QFile::ReadOwner | QFile::WriteOwner);
        const QString before = TestSupport::bankRows(built);
        QVERIFY(!before.isEmpty());
        const auto check = [](const QString& file) {
            QProcess tool;
            tool.start(QStringLiteral(MINGTU_BANKTOOL), {QStringLiteral("check"), file});
            QVERIFY(tool.waitForFinished(60000));
            QCOMPARE(tool.exitCode(), 0);
        };
        check(built);
        {
            Bank bank;
            bank.openQuestionBank(built);
            QCOMPARE(bank.integer(QStringLiteral("pragma user_version")),
                     BankSchema::kRecordVersion);
            for (const BankSchema::Table& table : BankSchema::recordTables())
                QCOMPARE(bank.integer(QStringLiteral("select count(*) from %1").arg(table.name)),
                         0);
            QVERIFY(BankSchema::missing(bank).isEmpty());
            QVERIFY(BankSchema::strangers(bank).isEmpty());
            bank.close();
            bank.openQuestionBank(built);  // a second open changes nothing
        }
        QCOMPARE(TestSupport::bankRows(built), before);
        check(built);
    }

    void pageTestAddsItsRows() {
        Bank bank;
        openFixture(bank, QStringLiteral("page.mdb"));
        pageTest(bank, QStringLiteral("单选章"), {{1, "A"}, {2, "A"}}, "2026-12-01 09:00:00");
        const int chapter = chapterId(bank, QStringLiteral("单选章"));
        QCOMPARE(rows(bank, QStringLiteral("select * from study_page_test")),
                 QStringList{QStringLiteral("1|2026-12-01 09:00:00|%1|exercise").arg(chapter)});
        QCOMPARE(rows(bank, QStringLiteral("select * from study_page_test_type order by rowid")),
                 QStringList{"1|A1型题|3|1"});
        // Right, wrong, unanswered (wrong).
        QCOMPARE(history(bank), QStringLiteral("1|1|1|2026-12-01 09:00:00|1 "
                                               "2|1|0|2026-12-01 09:00:00|0 "
                                               "3|1|0|2026-12-01 09:00:00|0"));
        // The same question right, wrong, right.
        pageTest(bank, QStringLiteral("单选章"), {{1, "B"}}, "2026-12-02 10:00:00");
        pageTest(bank, QStringLiteral("单选章"), {{1, "A"}}, "2026-12-04 11:30:00");
        QCOMPARE(rows(bank, QStringLiteral("select * from study_question where question_id=1")),
                 QStringList{"1|3|2|2026-12-04 11:30:00|1"});
        QCOMPARE(bank.integer(QStringLiteral("select count(*) from study_page_test")), 3);
        QCOMPARE(bank.integer(QStringLiteral("select count(*) from study_page_test_type")), 3);

        // Groups of one type add up to one row; the view is the one the test ran in.
        bank.exec(QStringLiteral("update question set scbt='1' where id in (6, 8, 9)"));
        Clock::set(at("2026-12-05 08:00:00"));
        const PageGrader::Plan plan = PageGrader::plan(
            bank, QString::number(chapterId(bank, QStringLiteral("病例章"))), ViewMode::Favourites);
        PageGrader::store(bank, PageGrader::grade(plan, inputs(bank, plan, {{6, "A"}, {9, "B"}})));
        QCOMPARE(rows(bank, QStringLiteral("select view from study_page_test where id=4")),
                 QStringList{"favourites"});
        QCOMPARE(rows(bank, QStringLiteral("select question_type, questions, right_answers from"
                                           " study_page_test_type where test_id=4 order by rowid")),
                 (QStringList{"A3/A4型题：每个案例至少有3个提问，每个提问有4-12个备选答案，"
                              "其中正确答案有一个或多个。|1|1",
                              "B型题配伍选择题|2|1"}));
    }

    void examAddsItsRows() {
        Bank bank;
        openFixture(bank, QStringLiteral("exam.mdb"));
        QCOMPARE(ExamParameters::store(bank, {"1", "1", "1", "1"}),
                 ExamParameters::Outcome::Stored);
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

        QCOMPARE(rows(bank, QStringLiteral("select * from study_exam")),
                 QStringList{"1|2026-12-06 20:15:00|1|1|1|1|42"});
        QStringList sections =
            rows(bank, QStringLiteral("select exam_id, section, questions, right_answers"
                                      " from study_exam_section order by rowid"));
        QStringList expectedSections;
        QSet<QString> asked;
        for (const QString& entry : paper)
            asked.insert(entry.section('|', 1, 1));
        if (asked.contains("a1"))
            expectedSections << "1|a1|1|1";
        if (asked.contains("a2"))
            expectedSections << "1|a2|1|0";
        const int caseQuestions = paper.filter(QStringLiteral("|a3|")).size();
        if (caseQuestions)
            expectedSections << QStringLiteral("1|a3|%1|%1").arg(caseQuestions);
        if (asked.contains("a4"))
            expectedSections << "1|a4|2|1";
        QCOMPARE(sections, expectedSections);
        // Every question of the paper has its history entry with the hand-in's time.
        const int answered = bank.integer(QStringLiteral("select sum(times_answered) from study_question"));
        QCOMPARE(answered, 1 + 1 + caseQuestions + (asked.contains("a4") ? 2 : 0));
        QCOMPARE(rows(bank, QStringLiteral("select distinct last_answered_at from study_question")),
                 QStringList{"2026-12-06 20:15:00"});
        QCOMPARE(rows(bank, QStringLiteral("select times_right from study_question where"
                                           " question_id in (8, 9) order by question_id")),
                 (QStringList{"1", "0"}));
    }

    // The record is written in the transaction of what it records: when its own write fails,
    // the test's marks and score rows, or the exam's record, are not stored either.
    void failedWritesStoreNothing() {
        Bank bank;
        openFixture(bank, QStringLiteral("fail.mdb"));
        pageTest(bank, QStringLiteral("单选章"), {{1, "A"}}, "2026-12-01 09:00:00");
        const QStringList scores = rows(bank, QStringLiteral("select * from fenshu"));
        const QStringList flags = rows(bank, QStringLiteral("select id, ct, ct1 from question"));
        // A history table without its counting columns: the record's last write fails.
        TestSupport::rawSql(bank.filePath(),
                            QStringLiteral("drop table study_question; create table"
                                           " study_question (question_id INTEGER PRIMARY KEY)"));
        QVERIFY_THROWS_EXCEPTION(
            BankError, pageTest(bank, QStringLiteral("单选章"), {}, "2026-12-02 09:00:00"));
        QCOMPARE(rows(bank, QStringLiteral("select * from fenshu")), scores);
        QCOMPARE(rows(bank, QStringLiteral("select id, ct, ct1 from question")), flags);
        QCOMPARE(bank.integer(QStringLiteral("select count(*) from study_page_test")), 1);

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
        pageTest(bank, QStringLiteral("单选章"), {{1, "A"}}, "2026-12-01 09:00:00");
        const QString backup = path(QStringLiteral("backup.mdb"));
        QString error;
        QVERIFY2(BankFiles::backup(bank, backup, &error), qPrintable(error));
        const QString recorded = history(bank);
        pageTest(bank, QStringLiteral("单选章"), {{2, "B"}}, "2026-12-02 09:00:00");
        QVERIFY(history(bank) != recorded);

        QVERIFY2(BankFiles::restore(bank, backup, &error), qPrintable(error));
        QCOMPARE(history(bank), recorded);
        QCOMPARE(bank.integer(QStringLiteral("select count(*) from study_page_test")), 1);
        QCOMPARE(bank.integer(QStringLiteral("pragma user_version")), BankSchema::kRecordVersion);

        // An older backup: no record tables, user_version 0.
        const QString older = path(QStringLiteral("older.mdb"));
        TestSupport::writeBank(older, QString::fromUtf8(kBank));
        const QString olderRows = TestSupport::bankRows(older);
        QVERIFY2(BankFiles::restore(bank, older, &error), qPrintable(error));
        QCOMPARE(TestSupport::bankRows(bank.filePath()), olderRows);
        QCOMPARE(bank.integer(QStringLiteral("select count(*) from study_question")), 0);
        QCOMPARE(bank.integer(QStringLiteral("pragma user_version")), BankSchema::kRecordVersion);

        const QString odd = path(QStringLiteral("odd.mdb"));
        TestSupport::writeBank(odd, QString::fromUtf8(kBank));
        TestSupport::rawSql(odd, QStringLiteral("create table study_question (question_id INTEGER)"));
        QVERIFY(!BankFiles::restore(bank, odd, &error));
        QVERIFY2(error.contains(QStringLiteral("study_question")), qPrintable(error));
        QCOMPARE(TestSupport::bankRows(bank.filePath()), olderRows);
    }

    void statistics_data() {
        QTest::addColumn<QString>("figure");
        QTest::addColumn<QString>("expected");
        // questions|tried|answers|right|days|wrong book
        QTest::newRow("overview") << "overview" << "10|8|12|8|3|2";
        // part|unit|chapter|questions|tried|accuracy|last practised
        QTest::newRow("chapter with an exam answer")
            << "chapter 单选章" << "篇一|单元一|单选章|3|3|57%|2026-12-05 20:00:00";
        QTest::newRow("chapter half tried")
            << "chapter 多选章" << "篇一|单元一|多选章|2|1|100%|2026-12-05 20:00:00";
        QTest::newRow("chapter of two types")
            << "chapter 病例章" << "篇一|单元二|病例章|4|4|75%|2026-12-03 08:30:00";
        QTest::newRow("chapter never practised")
            << "chapter 未练章, \"引号\"" << "篇一|单元二|未练章, \"引号\"|1|0|—|";
        QTest::newRow("types") << "types"
                               << "A1型题 7/4, X型题 1/1, A3/A4型题：每个案例至少有3个提问，每个"
                                  "提问有4-12个备选答案，其中正确答案有一个或多个。 2/1, "
                                  "B型题配伍选择题 2/2";
        QTest::newRow("page tests per day") << "days" << "2026-12-01 6/4, 2026-12-03 4/3";
        QTest::newRow("exams") << "exams" << "2026-12-05 20:00:00 42 min 1/0 1/1 0/0 0/0";
        QTest::newRow("tip of a tried chapter") << "tip 单选章" << "已练习 3/3 题，正确率 57%";
        QTest::newRow("tip of a chapter half tried") << "tip 多选章" << "已练习 1/2 题，正确率 100%";
        QTest::newRow("tip of an untried chapter")
            << "tip 未练章, \"引号\"" << "共 1 题，尚未练习";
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
            StudyRecord::PageTest t{QString::number(chapterId(bank, chapter)),
                                    ViewMode::ExerciseSet, {}, answers};
            for (const StudyRecord::Answer& a : answers)
                t.types.append({type, 1, a.right ? 1 : 0});
            StudyRecord::addPageTest(bank, t);
        };
        test("2026-12-01 09:00:00", "单选章", "A1型题", {{1, true}, {2, false}, {3, true}});
        test("2026-12-01 10:00:00", "单选章", "A1型题", {{1, true}, {2, true}, {3, false}});
        test("2026-12-03 08:30:00", "病例章", "病例", {{6, true}, {7, false}, {8, true}, {9, true}});
        Clock::set(at("2026-12-05 20:00:00"));
        StudyRecord::addExam(bank, {{1, 1, 0, 0}, 42, {{"a1", 1, 0}, {"a2", 1, 1}},
                                    {{1, false}, {4, true}}});
        bank.exec(QStringLiteral("update question set ct='1' where id in (2, 7)"));

        QString actual;
        if (figure == QLatin1String("overview")) {
            const StudyStatistics::Overview o = StudyStatistics::overview(bank);
            actual = QStringLiteral("%1|%2|%3|%4|%5|%6")
                         .arg(o.questions).arg(o.tried).arg(o.answers).arg(o.right)
                         .arg(o.days).arg(o.wrongBook);
        } else if (figure.startsWith(QLatin1String("chapter "))) {
            for (const StudyStatistics::ChapterRow& r : StudyStatistics::chapters(bank))
                if (r.chapter == figure.mid(8))
                    actual = QStringList{r.part, r.unit, r.chapter, QString::number(r.questions),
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
                             .arg(d.day.toString(Qt::ISODate)).arg(d.questions).arg(d.right);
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
            actual = StudyStatistics::chapterTip(bank, chapterId(bank, figure.mid(4)));
        }
        QCOMPARE(actual, expected);

        // The chapter table read back from its CSV file.
        const QByteArray csv = StudyStatistics::chaptersCsv(StudyStatistics::chapters(bank));
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        const QList<QStringList> records = readCsv(csv.mid(3));
        QCOMPARE(records.value(0), StudyStatistics::chapterColumns());
        QCOMPARE(records.size(), 5);
        QCOMPARE(records.value(4), (QStringList{"篇一", "单元二", "未练章, \"引号\"", "1", "0", "", ""}));
        QCOMPARE(records.value(1),
                 (QStringList{"篇一", "单元一", "单选章", "3", "3", "57%", "2026-12-05 20:00:00"}));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestStudyRecord)
#include "test_study_record.moc"
