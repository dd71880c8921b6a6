#pragma once

#include "bank/BankContent.h"

#include <QStringList>

// Reads the readable bank sources (the line format described in data/README.md).
class BankSource {
public:
    // Parses the text of one or more files, in order, into `content`. Each problem is
    // reported as "file:line: message"; parsing goes on after a problem so that an author
    // sees all of them at once.
    void parse(const QString& text, const QString& fileName);
    // Reads meta.txt (when present) and then bank/*.txt of a sources folder in name order.
    void parseFolder(const QString& folder);

    const BankContent& content() const { return m_content; }
    const QStringList& problems() const { return m_problems; }

private:
    void problem(const QString& message);
    BankContent::Node* lastSection();
    BankContent::Node* lastChapter();
    BankContent::Group* lastGroup();
    BankContent::Question* lastQuestion();

    BankContent m_content;
    QStringList m_problems;
    QString m_file;
    int m_line = 0;
};
