#pragma once

#include <QString>
#include <QVariantList>
#include <array>

// One error report on a question, as it is stored in the maker's feedback table.
struct FeedbackReport {
    // The reasons in the order of their check boxes and columns.
    static constexpr int kReasons = 10;

    QString subject;
    QString questionId;
    QString questionText;
    std::array<bool, kReasons> reasons{};
    QString remark;

    // The fourteen values in column order; a reason is "1" when ticked, "0" when not.
    QVariantList values() const {
        QVariantList list{subject, questionId, questionText};
        for (bool ticked : reasons)
            list << (ticked ? QStringLiteral("1") : QStringLiteral("0"));
        list << remark;
        return list;
    }
};
