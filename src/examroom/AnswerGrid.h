#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>

// Where the labels and cells of the exam room's answer grid go. The cells of the single,
// multiple and matching sections follow the counts (even where a small pool drew fewer
// entries); the case cells follow the drawn sub-questions.
class AnswerGrid {
public:
    struct Item {
        QString caption;
        QString name;  // cell name; empty for a section label
        QRect place;
    };

    static QList<Item> layout(const std::array<int, 4>& counts, const QStringList& caseNumbers);
};
