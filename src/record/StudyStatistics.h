#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <array>

class Bank;

// The figures the statistics window shows, read from the study record and the bank.
// Accuracy is "answers right of answers given", rounded half up to whole percent the way
// the score tables round. A question left unanswered in a graded page or paper is neither
// practised nor wrong; it is counted apart as unanswered.
class StudyStatistics {
public:
    struct Overview {
        int questions = 0;   // in the bank
        int tried = 0;       // answered at least once
        int answers = 0;     // over all tests and exams
        int right = 0;
        int days = 0;        // days with a page test or a handed-in exam
        int wrongBook = 0;   // in the wrong-question book
        int unanswered = 0;  // seen in a graded page or paper, never answered
    };
    struct ChapterRow {
        int chapterId = 0;
        QString part, unit, chapter;
        int questions = 0;
        int tried = 0;
        int unanswered = 0;
        int answers = 0;
        int right = 0;
        QString lastPractised;  // "yyyy-MM-dd hh:mm:ss" of the last answer, empty when never
    };
    struct Day {
        QDate day;
        int questions = 0;  // graded
        int answered = 0;
        int right = 0;
    };
    struct Exam {
        QDateTime handedIn;
        int minutesUsed = 0;
        int answered = -1;               // questions answered; -1 where not recorded
        std::array<int, 4> questions{};  // per section a1 … a4
        std::array<int, 4> right{};
        int totalQuestions() const { return questions[0] + questions[1] + questions[2] + questions[3]; }
        int totalRight() const { return right[0] + right[1] + right[2] + right[3]; }
    };
    struct TypeRow {
        QString type;
        int answers = 0;
        int right = 0;
    };

    static Overview overview(const Bank& bank);
    // Every chapter of the exercise set, in tree order.
    static QList<ChapterRow> chapters(const Bank& bank);
    // Page tests added up per day, oldest first.
    static QList<Day> pageTestDays(const Bank& bank);
    // Handed-in exams, oldest first; two exams handed in the same second in the order taken.
    static QList<Exam> exams(const Bank& bank);
    // Answers per question type over tests and exams, types in bank order; only types
    // with answers.
    static QList<TypeRow> types(const Bank& bank);
    // The tree's tooltip for one chapter: tried count and accuracy.
    static QString chapterTip(const Bank& bank, int chapterId);

    // Whole percent, half up; -1 without answers.
    static int accuracy(int answers, int right);
    // "75%", or "—" without answers.
    static QString accuracyText(int answers, int right);

    // The chapter table as a CSV file a spreadsheet opens: UTF-8 with byte-order mark,
    // CRLF line ends, fields quoted where they hold a comma, quote or line break. A field
    // that a spreadsheet would take for a formula is written as text.
    static QByteArray chaptersCsv(const QList<ChapterRow>& rows);
    // One field as the file holds it.
    static QString csvField(const QString& text);
    static QStringList chapterColumns();
};
