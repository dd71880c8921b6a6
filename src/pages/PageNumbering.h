#pragma once

// The running numbers of a practice page. The tree click resets them before every build;
// a page numbers its items from 1 across all groups and types.
struct PageNumbering {
    int question = 1;  // the next top-level number on the page
    int group = 0;     // the number of the current case group
    bool caseHeadingWritten = false;
    bool sharedHeadingWritten = false;

    void reset() { *this = PageNumbering(); }
};
