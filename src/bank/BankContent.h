#pragma once

#include <QList>
#include <QString>

// A question bank as its authors write it: the tree with its groups, questions and
// options, before ids are given. BankSource reads it from text, SyntheticBank makes one
// of any size, BankWriter turns it into a bank file.
struct BankContent {
    struct Option {
        QString code;
        QString content;
    };
    struct Question {
        QString content;
        QString picurl;
        QString answer;
        QString explain;
        QList<Option> options;
        int line = 0;  // where the author wrote it, for messages
    };
    struct Group {
        int typeId = 0;
        int opnum = 0;
        QString content;
        QList<Question> questions;
        int line = 0;
    };
    struct Node {
        QString name;
        QList<Node> children;  // sections of a part, chapters of a section
        QList<Group> groups;   // only chapters own groups
    };
    struct Type {
        int id = 0;
        int code = 0;
        QString title;
    };

    QString subjectName;
    QString subjectKey;
    QList<Type> types;
    QList<int> counts;  // the exam-room counts: single, multiple, cases, groups
    QList<Node> parts;

    int questionCount() const;
};
