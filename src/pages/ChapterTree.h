#pragma once

#include "core/ViewMode.h"

#include <QList>
#include <QString>

class Bank;

// The three-level chapter tree of one view mode, in tree order (a node, then its children's
// subtrees). A node's position in this order is its index; the node map takes a position
// to the chapter id (0 for the two upper levels). Two chapters of the same name are told
// apart only by their position.
class ChapterTree {
public:
    struct Node {
        int level = 0;    // 0 part, 1 section, 2 chapter
        int parent = -1;  // position of the parent node
        int chapterId = 0;
        QString name;
    };

    // Reads the tree for `mode`: every part and section, and the chapters the mode shows.
    // A database error throws BankError and leaves the nodes read so far in place.
    void build(const Bank& bank, ViewMode mode);

    const QList<Node>& nodes() const { return m_nodes; }
    int size() const { return m_nodes.size(); }
    // The node map entry of a position; 0 for the upper levels and for positions past the end.
    int chapterAt(int position) const;
    QList<int> nodeMap() const;

private:
    QList<Node> m_nodes;
};
