/*
 * Builds the flat node list for a view from three queries: the parts, each part's sections, and
 * each section's chapters. In a collection view the chapters are filtered by the view's flag
 * column. Nodes are appended in tree order, so a parent always sits before its children, and
 * chapterAt and nodeMap index that list by position.
 */
#include "pages/ChapterTree.h"

#include "bank/Bank.h"

void ChapterTree::build(const Bank& bank, ViewMode mode) {
    m_nodes.clear();
    // Rows come in the order they were stored; nothing sorts the nodes.
    QSqlQuery parts =
        bank.exec(QStringLiteral("select id, nodename from tree where code=1 order by rowid"));
    QSqlQuery sections = bank.prepare(
        QStringLiteral("select id, nodename from tree where parentid=? order by rowid"));
    // The flag is a column name, so it goes into the SQL text itself. An empty flag selects every
    // chapter of a section.
    const QString flag = collectionFlag(mode);
    QSqlQuery chapters = bank.prepare(
        flag.isEmpty()
            ? QStringLiteral("select id, nodename from tree where parentid=? order by rowid")
            : QStringLiteral("select id, nodename from tree where (parentid=?) and (%1='1')"
                             " order by rowid")
                  .arg(flag));

    // The part rows are read completely before the sections are looked up, so that the
    // statements never interleave on one connection.
    QList<std::pair<int, QString>> partRows;
    while (parts.next())
        partRows.append({parts.value(0).toInt(), Bank::text(parts, 1)});

    for (const auto& [partId, partName] : partRows) {
        // Positions are taken before the append. For example, a part sits at 0, its section at 1
        // with chapters at 2 and 3, and the next section at 4, again with parent 0.
        const int partPosition = m_nodes.size();
        m_nodes.append({0, -1, 0, partName});
        Bank::run(sections, {partId});
        QList<std::pair<int, QString>> sectionRows;
        while (sections.next())
            sectionRows.append({sections.value(0).toInt(), Bank::text(sections, 1)});
        // Section rows are read in full before the chapters statement runs, for the same reason as
        // the parts.
        for (const auto& [sectionId, sectionName] : sectionRows) {
            const int sectionPosition = m_nodes.size();
            m_nodes.append({1, partPosition, 0, sectionName});
            Bank::run(chapters, {sectionId});
            while (chapters.next())
                m_nodes.append(
                    {2, sectionPosition, chapters.value(0).toInt(), Bank::text(chapters, 1)});
        }
    }
}

int ChapterTree::chapterAt(int position) const {
    if (position < 0 || position >= m_nodes.size())
        return 0;
    return m_nodes.at(position).chapterId;
}

QList<int> ChapterTree::nodeMap() const {
    QList<int> map;
    map.reserve(m_nodes.size());
    for (const Node& node : m_nodes)
        map.append(node.chapterId);
    return map;
}
