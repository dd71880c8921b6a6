/*
 * Writes a BankContent into a fresh bank file. The local Writer holds one prepared insert per
 * tree, group, question and option table, plus a counter per table, and walks the content depth
 * first. write() builds the whole file under a temporary name inside one transaction, then puts it
 * in place of the target. Writer has to be constructed after BankSchema::create(), because its
 * statements are prepared against those tables.
 */
#include "bank/BankWriter.h"

#include "bank/Bank.h"
#include "bank/BankError.h"
#include "bank/BankSchema.h"

#include <QFile>
#include <QUuid>

namespace {
class Writer {
public:
    // Each statement is prepared once and reused for every row; the columns it leaves out of the
    // bound values are filled with empty text.
    explicit Writer(Bank& bank)
        : m_tree(bank.prepare(QStringLiteral("insert into tree (id, parentid, code, nodename, "
                                             "scbt, ct) values (?, ?, ?, ?, '', '')"))),
          m_group(bank.prepare(
              QStringLiteral("insert into readtext (id, treeid, qtypeid, content, itemnum, opnum)"
                             " values (?, ?, ?, ?, ?, ?)"))),
          m_question(bank.prepare(QStringLiteral(
              "insert into question (id, readtextid, content, picurl, answer, explain, itemnum,"
              " scbt, ct, ct1, lx) values (?, ?, ?, ?, ?, ?, ?, '', '', '', '')"))),
          m_option(bank.prepare(QStringLiteral(
              "insert into opinion (id, questionid, code, content) values (?, ?, ?, ?)"))) {}

    // The node takes its id before its children, so a parent's tree id is always lower than its
    // descendants'. The code column is 1 for a part, 2 for a section and 3 for a chapter. All
    // child nodes are written before this node's own groups.
    void node(const BankContent::Node& node, int parentId, int level) {
        const int id = ++m_treeId;
        Bank::run(m_tree, {id, parentId, level == 0 ? 1 : level + 1, node.name});
        for (const BankContent::Node& child : node.children)
            this->node(child, id, level + 1);
        for (const BankContent::Group& group : node.groups)
            this->group(group, id);
    }

private:
    void group(const BankContent::Group& group, int chapterId) {
        const int id = ++m_groupId;
        // itemnum holds the group's question count as text, for example "3" for three questions.
        Bank::run(m_group, {id, chapterId, group.typeId, group.content,
                            QString::number(group.questions.size()), group.opnum});
        int item = 0;
        for (const BankContent::Question& question : group.questions) {
            const int questionId = ++m_questionId;
            // Question itemnum counts 1, 2, 3 … within each group, while question ids count across
            // the whole bank.
            Bank::run(m_question, {questionId, id, question.content, question.picurl,
                                   question.answer, question.explain, ++item});
            for (const BankContent::Option& option : question.options)
                Bank::run(m_option, {++m_optionId, questionId, option.code, option.content});
        }
    }

    QSqlQuery m_tree, m_group, m_question, m_option;
    // Pre-incremented from 0, so each table's first id is 1.
    int m_treeId = 0, m_groupId = 0, m_questionId = 0, m_optionId = 0;
};
}  // namespace

void BankWriter::write(const BankContent& content, const QString& filePath) {
    // A fresh 32-hex-digit UUID in the name keeps concurrent writes to the same target from
    // sharing a temporary file.
    const QString temporary = filePath + QStringLiteral(".") +
                              QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".tmp");
    try {
        // The connection name is derived from the unique temporary path, so each write uses its
        // own connection.
        Bank bank(QStringLiteral("writer-") + temporary);
        bank.create(temporary);
        BankSchema::create(bank);
        {
            BankTransaction transaction(bank);

            Writer writer(bank);
            for (const BankContent::Node& part : content.parts)
                writer.node(part, 0, 0);

            QSqlQuery type = bank.prepare(
                QStringLiteral("insert into qtype (id, code, title) values (?, ?, ?)"));
            for (const BankContent::Type& t : content.types)
                Bank::run(type, {t.id, t.code, t.title});

            bank.exec(QStringLiteral("insert into kemu (ID, mz) values (?, ?)"),
                      {content.subjectName, content.subjectKey});
            bank.exec(QStringLiteral("insert into geshu (kemugeshu) values (?)"),
                      {QString::number(content.questionCount())});
            // Row 1 holds the single-choice count twice: as last set and as used by the paper.
            QSqlQuery ts = bank.prepare(QStringLiteral("insert into ts (fg, txs) values (?, ?)"));
            // With counts {20, 10, 2, 2}, the rows are ("20", "20"), ("", "10"), ("", "2") and
            // ("", "2").
            for (int i = 0; i < content.counts.size(); ++i) {
                const QString count = QString::number(content.counts.at(i));
                Bank::run(ts, {i == 0 ? count : QString(), count});
            }
            transaction.commit();
        }  // the statements end before the connection closes
        bank.close();
    } catch (...) {
        // Any failure while building removes the temporary file and rethrows; the target file is
        // untouched up to here.
        QFile::remove(temporary);
        throw;
    }
    // QFile::rename does not overwrite an existing file, so the old bank is removed first.
    QFile::remove(filePath);
    // When the rename fails, the previous file is already removed; the temporary file is deleted
    // and the candidate gets a one-line error naming the path.
    if (!QFile::rename(temporary, filePath)) {
        QFile::remove(temporary);
        throw BankError(QStringLiteral("无法写入 %1").arg(filePath));
    }
}
