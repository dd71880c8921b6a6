#pragma once

#include "core/ViewMode.h"

class Bank;

// The chapter marks of the two collection views: a chapter is marked when it holds at
// least one member of the collection (a favourite, or a question of the wrong-question
// bank), and the tree of the view shows only marked chapters.
class CollectionMarks {
public:
    // Whether the collection has any member at all.
    static bool hasMembers(const Bank& bank, ViewMode mode);
    // Clears the view's marks in the whole tree and sets them again, in one transaction.
    static void mark(Bank& bank, ViewMode mode);
};
