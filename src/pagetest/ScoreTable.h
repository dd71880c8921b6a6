#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Bank;

// The score table of the latest page test (table fenshu): one row per question group,
// the rows of the multi-group types combined into one each, shown as an HTML table.
class ScoreTable {
public:
    struct Row {
        QString title;
        QString count;  // as stored: decimal text
        QString right;
    };

    // The types whose group rows become one row, in the order their rows end up.
    static const QStringList& combinedTitles();
    // Replaces the rows of each combined type by one row with the sums.
    static void combine(Bank& bank);
    // Removes the types of which no question was graded and returns the rest in order.
    static QList<Row> shownRows(Bank& bank);
    // Percent right, rounded half up to a whole number; 0 without questions.
    static int rate(int count, int right);
    // The title paragraph and the table, as appended to the result page.
    static QStringList fragments(const QList<Row>& rows);
};
