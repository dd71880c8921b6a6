/*
 * Lays out the answer grid's labels and cells in pixels. It goes section by section over four
 * sections, skipping any section whose count is not positive. Each shown section gets a label
 * line, then cells in rows of six. row, offset and base carry the vertical position from one
 * section to the next.
 */
#include "examroom/AnswerGrid.h"

#include "bank/ExamSection.h"
#include "examroom/ExamPaper.h"

QList<AnswerGrid::Item> AnswerGrid::layout(const std::array<int, 4>& counts,
                                           const QStringList& caseNumbers) {
    // The grid names the case section as the exam does: a case is read first.
    const auto label = [](int section) {
        return (section == ExamSection::Case ? QStringLiteral("阅读") : QString()) +
               ExamSection::title(section) + QLatin1Char(':');
    };
    QList<Item> items;
    int row = 1;
    int offset = 0;
    int base = 40;
    int running = 0;
    // running advances before the skip, so numbering stays continuous: counts {3,2,…} give cells
    // 1–3, then 4–5.
    for (int s = 0; s < 4; ++s) {
        const int count = counts[s];
        const int first = running;
        running += count;
        if (count <= 0)
            continue;
        items.append({label(s), QString(), QRect(30, 25 * row + base + offset, 200, 23)});
        base += 50;
        QStringList captions;
        // Section 2 takes its captions from caseNumbers, so its cell count follows that list, not
        // counts[2].
        if (s == 2) {
            captions = caseNumbers;
        } else {
            for (int n = first + 1; n <= first + count; ++n)
                captions << QString::number(n);
        }
        int column = 0;
        for (const QString& caption : captions) {
            items.append(
                {caption, ExamPaper::cellName(caption),
                 QRect(35 * column + 10, 25 * row + offset + base - 30, s == 2 ? 30 : 28, 23)});
            // After the sixth cell (column 5), a new row starts 5 pixels further down.
            if (column == 5) {
                column = 0;
                ++row;
                offset += 5;
            } else {
                ++column;
            }
        }
    }
    return items;
}
