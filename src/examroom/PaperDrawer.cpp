/*
 * Builds the exam-room paper in the bank: tag() writes each question's section code from its
 * group's type, and draw() replaces table sj with a paper walked out of each section's pool by a
 * PoolCursor. draw() reads the a1 and a2 pools by the lx codes that tag() writes. Each method runs
 * as one transaction.
 */
#include "examroom/PaperDrawer.h"

#include "bank/Bank.h"
#include "bank/ExamSection.h"

#include <QList>
#include <QVariantList>

namespace {
// A forward cursor over a pool, moving as the drawing expects: advancing past the last row
// sets the end flag and stays on the last row; an empty pool is at its end from the start.
class PoolCursor {
public:
    explicit PoolCursor(int rows) : m_rows(rows), m_end(rows == 0) {}
    void advance(int times = 1) {
        for (int i = 0; i < times && !m_end; ++i) {
            if (m_row + 1 < m_rows)
                ++m_row;
            else
                m_end = true;
        }
    }
    bool end() const { return m_end; }
    int row() const { return m_row; }

private:
    int m_rows;
    int m_row = 0;
    bool m_end;
};
}  // namespace

void PaperDrawer::tag() {
    BankTransaction transaction(m_bank);
    // Section i takes the questions whose group has one of these type ids; a3 and a4 are the
    // single types 10 and 11, the ids by which draw() reads their groups directly.
    static const char* const groups[] = {"3,4,5", "6,7,8,9", "10", "11"};
    for (int section = 0; section < 4; ++section)
        m_bank.exec(QStringLiteral("update question set lx='%1' where readtextid in"
                                   " (select id from readtext where qtypeid in (%2))")
                        .arg(ExamSection::code(section), QLatin1String(groups[section])));
    transaction.commit();
}

int PaperDrawer::draw(const std::array<int, 4>& counts) {
    BankTransaction transaction(m_bank);
    // The old paper goes within the same transaction as the new rows.
    m_bank.exec(QStringLiteral("delete from sj"));
    QSqlQuery insert = m_bank.prepare(QStringLiteral(
        "insert into sj (tid, lx, alt, tg, tgid, da, tp, xx) values (?, ?, ?, ?, ?, ?, ?, ?)"));
    QSqlQuery caseQuestions = m_bank.prepare(QStringLiteral(
        "select itemnum, content, id, answer from question where readtextid=? order by rowid"));
    int written = 0;
    int paper = 1;  // the paper counter, across all sections
    int quota = 0;

    for (int section = 0; section < 4; ++section) {
        const int count = counts[section];
        // quota is the sum of the counts so far, so the paper numbers run on across sections and
        // are checked against the running total, not against this section's count.
        quota += count;
        if (count <= 0)
            continue;  // its pool is not even opened
        const QString code = ExamSection::code(section);
        const bool groups = section >= 2;

        // The pool, in the bank's order: questions for a1/a2, groups for a3/a4.
        QList<QVariantList> pool;
        QSqlQuery rows =
            groups
                ? m_bank.exec(
                      QStringLiteral(
                          "select id, content, opnum from readtext where qtypeid=? order by rowid"),
                      {section == 2 ? 10 : 11})
                : m_bank.exec(QStringLiteral("select id, content, answer, picurl from question "
                                             "where lx=? order by rowid"),
                              {code});
        while (rows.next()) {
            QVariantList row;
            for (int c = 0; c < (groups ? 3 : 4); ++c)
                row << Bank::text(rows, c);
            pool.append(row);
        }
        // The pool is held in memory, so the select is finished before any insert runs.
        rows.finish();

        // A pool smaller than its count gives stride 0, and then skip is always 0.
        const int stride = pool.size() / count;
        PoolCursor cursor(pool.size());
        while (!cursor.end()) {
            const int skip = stride > 0 ? int(m_random.bounded(stride)) : 0;
            // Before each draw the cursor moves skip+1 rows, except for the paper's first item
            // with skip 0, which takes row 0. With 10 rows and count 2 (stride 5): row 0 is drawn
            // and the tail moves to row 3; skip 2 moves to row 6, which is drawn, then to row 7;
            // skip 1 reaches row 9, paper 3 is over the quota, and the next step ends the pool.
            if (!(paper == 1 && skip == 0))
                cursor.advance(skip + 1);
            if (paper > quota) {
                // Past the quota nothing is written; the cursor only runs on to the end of the
                // pool.
                cursor.advance();
            } else {
                // After an advance that hits the end, row() is still the last row, so that row is
                // drawn once more before the loop stops.
                const QVariantList& row = pool.at(cursor.row());
                if (section < 2) {
                    Bank::run(insert, {QString::number(paper), code, QStringLiteral(""), row[1],
                                       row[0], row[2], row[3], QStringLiteral("")});
                    ++written;
                } else if (section == 2) {
                    // Each question of the case is one entry under the case's number.
                    Bank::run(caseQuestions, {row[0]});
                    // The case's questions are read completely before the inserts run.
                    QList<QVariantList> questions;
                    while (caseQuestions.next())
                        questions.append(
                            {Bank::text(caseQuestions, 0), Bank::text(caseQuestions, 1),
                             Bank::text(caseQuestions, 2), Bank::text(caseQuestions, 3)});
                    for (const QVariantList& q : questions) {
                        // The tid joins the paper number and the question's item number, e.g. 7.2;
                        // a case without questions writes no row but still uses up its number.
                        Bank::run(insert, {QStringLiteral("%1.%2").arg(paper).arg(q[0].toString()),
                                           code, row[1], q[1], q[2], q[3], QStringLiteral(""),
                                           QStringLiteral("")});
                        ++written;
                    }
                } else {
                    Bank::run(insert, {QString::number(paper), code, row[1], QStringLiteral(""),
                                       row[0], QStringLiteral(""), QStringLiteral(""), row[2]});
                    ++written;
                }
                ++paper;
            }
            if (stride - skip - 2 > 0)
                cursor.advance(stride - skip - 2);
        }
    }
    transaction.commit();
    // The count is of sj rows, so a case adds one for each of its questions.
    return written;
}
