/*
 * Turns a chapter, or the review's list of questions, into practice-page HTML. ChapterLayout reads
 * and numbers the groups, and render walks them in order, appending Fragments pieces to the page's
 * list. Each group's type code chooses its heading, stems, options, answer block and rules. A
 * broken layout is thrown only after everything laid out before it has been appended.
 */
#include "pages/ChapterPageBuilder.h"

#include "bank/BankError.h"
#include "bank/TypeCode.h"
#include "core/Text.h"
#include "pages/ChapterLayout.h"
#include "pages/Fragments.h"

void ChapterPageBuilder::build(int chapterId, ViewMode mode, Page& page) {
    render(ChapterLayout::read(m_bank, chapterId, mode), page);
}

void ChapterPageBuilder::buildReview(const QList<int>& questionIds, Page& page) {
    render(ChapterLayout::readQuestions(m_bank, questionIds), page);
}

void ChapterPageBuilder::render(const ChapterLayout& layout, Page& page) {
    // These flags last for the whole render, so each of the two kinds gets its heading only once
    // per page, at its first headed group, however many such groups follow.
    bool caseHeadingWritten = false;
    bool sharedHeadingWritten = false;
    page.chapterId = layout.chapterId;
    QStringList& fragments = page.fragments;
    for (const ChapterLayout::Group& group : layout.groups) {
        const int c = group.typeCode;
        if (group.headed) {
            // Every single-question type group carries its own heading. A code outside 1 to Case
            // and not SharedOptions gets no heading, no stem and no options.
            if (c >= 1 && c < TypeCode::Case) {
                fragments << Fragments::typeHeading(group.typeTitle) << Fragments::headingGap();
            } else if (c == TypeCode::Case || c == TypeCode::SharedOptions) {
                // One heading for all the cases of a page, one for all its shared-option groups.
                bool& written = c == TypeCode::Case ? caseHeadingWritten : sharedHeadingWritten;
                if (!written) {
                    written = true;
                    fragments << Fragments::typeHeading(group.typeTitle) << Fragments::headingGap();
                }
                // Each group's text follows under the group's own number. For example, number 5
                // puts "&nbsp5." before the text, and its questions are then labelled 5.1, 5.2 and
                // so on.
                fragments << Fragments::groupText(group.number, group.content)
                          << Fragments::headingGap();
            }
        }
        for (const ChapterLayout::Question& q : group.questions) {
            const QString id = QString::number(q.id);
            if (c >= 1 && c <= TypeCode::Case) {
                if (!trimBlanks(q.picurl).isEmpty())
                    fragments << Fragments::picture(q.picurl);
                // A case question shows group number and item, for example 5.2. A single question
                // shows its own page number.
                fragments << (c == TypeCode::Case
                                  ? Fragments::caseStem(id, q.number, q.item, q.content)
                                  : Fragments::stem(id, q.number, q.content));
            } else if (c == TypeCode::SharedOptions) {
                fragments << Fragments::sharedStem(
                    q.number, q.item, Fragments::dropDownLine(id, group.letters, q.content));
            }
            fragments << Fragments::lineBreak();
            // Only types 1-8 show options of their own.
            if (c >= 1 && c <= TypeCode::Case) {
                for (const ChapterLayout::Option& o : q.options) {
                    // Codes 1 to 3 get radio buttons, so only one option per question can be
                    // picked. The codes above 3, up to Case, get check boxes.
                    const QString option =
                        c <= 3 ? Fragments::radioOption(o.id, id, o.code, o.content)
                               : Fragments::checkBoxOption(o.id, id, o.code, o.content);
                    fragments << Fragments::lineBreak() << Fragments::optionLine(option);
                }
            }
            fragments << Fragments::answerBlock(id, q.answer, q.explain, q.favourite);
            // A shared-option group's questions are not ruled apart. One rule closes the whole
            // group below, and only when the group was headed.
            if (c != TypeCode::SharedOptions)
                fragments << Fragments::rule();
        }
        if (c == TypeCode::SharedOptions && group.headed)
            fragments << Fragments::rule();
    }
    // The page shows what was laid out (in a chapter, everything before the group it could
    // not read).
    if (!layout.broken.isEmpty())
        throw BankError(layout.broken);
}
