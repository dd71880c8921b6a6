#pragma once

#include "core/ViewMode.h"
#include "pages/PageNumbering.h"

#include <QStringList>

class Bank;

// Turns one chapter of the bank into the fragments of its practice page, in the order they
// are appended to the host page. In the two collection views only the member questions
// appear, and a group without members leaves no trace.
class ChapterPageBuilder {
public:
    explicit ChapterPageBuilder(const Bank& bank) : m_bank(bank) {}

    struct Page {
        QString chapterId;  // the chapter's id as the bank holds it; empty when not found
        QStringList fragments;
    };

    // Fills `page` with the chapter's id and fragments. An error of the bank (or a type
    // code or option count that is not a number) throws BankError; what was built up to
    // that point stays in `page`, and the page shows it.
    void build(int chapterId, ViewMode mode, PageNumbering& numbering, Page& page);

private:
    const Bank& m_bank;
};
