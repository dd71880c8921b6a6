#pragma once

#include "core/ViewMode.h"

#include <QList>
#include <QString>

class Bank;

// One chapter as its practice page lays it out, read once by the page's own rules: the
// groups in the bank's order with their types, and the questions with the number the page
// shows them under and their options. The page builder renders it, the page test grades
// from it and the search index takes its numbers from it, so the three never disagree.
//
// The numbers run across the page from 1: a question standing alone takes the next number;
// a case and a shared-option group take one number for the whole group, their questions
// shown as "number.item".
//
// A group the page cannot lay out (its type missing, its type code no number, a shared-option
// group whose option count is no number) ends the layout: `broken` says why in Chinese, and
// every group before it stands.
class ChapterLayout {
public:
    struct Option {
        QString id;
        QString code;
        QString content;
    };
    struct Question {
        int id = 0;
        QString content;
        QString picurl;
        QString answer;
        QString explain;
        bool favourite = false;
        int item = 1;           // the question's place in its group, from 1
        int number = 0;         // the page number it is shown under (its group's, in a case or
                                // shared-option group)
        QList<Option> options;  // in the bank's order
        // "12", or "5.2" for the second question of group 5; empty for a type the page shows
        // no stem for.
        QString label() const;
        bool inGroup = false;  // shown as number.item
        bool shown = true;
    };
    struct Group {
        int id = 0;
        int typeCode = 0;
        QString typeTitle;
        QString content;  // a case's text, a shared-option group's options
        int letters = 0;  // a shared-option group's number of options
        // In a collection view a group without members leaves no trace on the page.
        bool headed = true;
        int number = 0;  // the number a case or shared-option group is shown under
        QList<Question> questions;
    };

    int chapterId = 0;  // 0 when the bank has no such chapter
    QList<Group> groups;
    QString broken;

    // What is read: everything the page shows and grades, or only the texts and numbers
    // (no picture, answer, favourite flag, option id or letter), which is all the search
    // index needs.
    enum class Detail { Everything, Texts };

    // Reads the chapter as shown in `mode`: the collection views keep only their member
    // questions. An error of the bank itself throws BankError.
    static ChapterLayout read(const Bank& bank, int chapterId, ViewMode mode,
                              Detail detail = Detail::Everything);

    // The given questions from any chapters as one page (the daily review): the question
    // types in the order of their codes, a type's single questions under one heading, a case
    // or shared-option group with only the given questions of it. Earlier questions in
    // `questionIds` come first within a type. A question no longer in the bank is left out;
    // one whose group cannot be laid out too, and `broken` says why. chapterId stays 0.
    static ChapterLayout readQuestions(const Bank& bank, const QList<int>& questionIds);
};
