#pragma once

#include "core/ViewMode.h"

#include <QStringList>

class Bank;
class ChapterLayout;

// Renders one chapter's layout (ChapterLayout) as the fragments of its practice page, in the
// order they are appended to the host page. In the two collection views only the member
// questions appear, and a group without members leaves no trace.
class ChapterPageBuilder {
public:
    explicit ChapterPageBuilder(const Bank& bank) : m_bank(bank) {}

    struct Page {
        int chapterId = 0;  // 0 when the bank has no such chapter
        QStringList fragments;
    };

    // Fills `page` with the chapter's id and fragments. An error of the bank, or a group the
    // page cannot lay out, throws BankError; what was built up to that point stays in
    // `page`, and the page shows it.
    void build(int chapterId, ViewMode mode, Page& page);
    // The same for the daily review's page of the given questions (chapterId stays 0).
    void buildReview(const QList<int>& questionIds, Page& page);

private:
    static void render(const ChapterLayout& layout, Page& page);

    const Bank& m_bank;
};
