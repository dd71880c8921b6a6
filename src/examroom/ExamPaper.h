#pragma once

#include "core/PageInput.h"
#include "record/StudyRecord.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

class Bank;

// The drawn paper in table sj, read and answered entry by entry: what the exam-room
// window shows, what it stores when the candidate leaves an entry, and how the handed-in
// paper is graded.
class ExamPaper {
public:
    struct Entry {
        QString tid, lx, alt, tg, tgid, da, tp, xx, tjda;
        bool exists() const { return !tid.isEmpty(); }
        int section() const;  // 0-3 for a1-a4, -1 for none
    };

    // A page of one entry: the fragments, then the marks to restore on it.
    struct Page {
        QStringList fragments;
        QStringList checkIds;                   // inputs to tick
        QList<QPair<QString, QString>> values;  // drop-down id and letter to select
    };

    // What the grid cells show after hand-in, and the result table.
    struct Grading {
        std::array<int, 4> right{};
        std::array<int, 4> wrong{};
        QList<QPair<QString, bool>> cells;   // cell name, right
        QList<StudyRecord::Answer> answers;  // every question of the paper
        QString resultHtml;
    };

    explicit ExamPaper(Bank& bank) : m_bank(bank) {}

    // "a" + number, or "a" + main number + "f" + sub number for a case sub-question.
    static QString cellName(const QString& tid);

    QList<Entry> entries() const;
    Entry entry(const QString& tid) const;
    // The entry after / before `tid` in paper order; the same entry at either end.
    QString next(const QString& tid) const;
    QString previous(const QString& tid) const;
    // Some entry of the section has no stored answer / has one.
    bool sectionIncomplete(const QString& lx) const;
    bool sectionStarted(const QString& lx) const;
    int answeredCount() const;
    QStringList caseNumbers() const;

    // The entry's page; `startOfPaper` and `review` select the two variants of it.
    Page page(const Entry& entry, bool withPicture, bool startOfPaper = false,
              bool review = false) const;
    // The page elements whose state the stored answer is made of.
    QStringList answerElements(const Entry& entry) const;
    // Stores the answer made of these input states; returns it. A missing element reads
    // unticked.
    QString storeAnswer(const Entry& entry, const PageInputs& inputs);

    // The marks of the entry on display: what the candidate has ticked and selected on it,
    // as the page shows it. They start from the entry's page, follow every letter key and
    // every change the candidate makes on the page, and are what a move stores.
    void showMarks(const Entry& entry, const Page& page);
    void setMarks(const QString& tid, const PageInputs& marks);
    QString marksTid() const { return m_marksTid; }
    const PageInputs& marks() const { return m_marks; }
    // A letter key on the entry on display: a single-choice entry's option of that letter
    // becomes the ticked one. Returns the option's element id, empty when nothing changed.
    QString pressLetter(const Entry& entry, QChar letter);
    // Stores the marks of the entry on display; returns the answer.
    QString storeMarks(const Entry& entry);

    Grading grade() const;
    // Grades the paper and adds it to the study record in one transaction: a grading that
    // fails records nothing.
    Grading handIn(int minutesUsed);

private:
    QList<QPair<QString, QString>> options(const QString& questionId) const;  // id, code

    Bank& m_bank;
    QString m_marksTid;
    PageInputs m_marks;
};
