/*
 * Builds the score table shown after a page test from the rows of table fenshu. The caller runs
 * combine() first, so that each multi-group type listed by combinedTitles() ends up as one row,
 * then shownRows(), which drops the types with no questions and reads the rest in rowid order.
 * fragments() turns those rows into the title paragraph and the HTML table, with a totals row at
 * the end; rate() supplies each row's whole-number percentage.
 */
#include "pagetest/ScoreTable.h"

#include "bank/Bank.h"
#include "core/Percent.h"

// Built once, on first call, and shared by every later call. combine() handles the titles in this
// order, so their merged rows are appended in this order too.
const QStringList& ScoreTable::combinedTitles() {
    static const QStringList titles = {
        QStringLiteral("五个公用备选多个题每题一个选项9"),
        QStringLiteral("阅读案例多个问题8"),
        QStringLiteral("B型题配伍选择题"),
        QStringLiteral(
            "A3/"
            "A4型题：每个案例至少有3个提问，每个提问有4-12个备选答案，其中正确答案有一个或多个。"),
    };
    return titles;
}

// For each title, the sts and dd texts of all its rows are summed as integers. For example, rows
// 10/7 and 5/3 become one row 15/10. A title with no rows is skipped, so no empty row is created
// for it.
void ScoreTable::combine(Bank& bank) {
    for (const QString& title : combinedTitles()) {
        QSqlQuery rows =
            bank.exec(QStringLiteral("select sts, dd from fenshu where tx=?"), {title});
        int count = 0;
        int right = 0;
        bool any = false;
        while (rows.next()) {
            any = true;
            count += Bank::text(rows, 0).toInt();
            right += Bank::text(rows, 1).toInt();
        }
        if (!any)
            continue;
        // The read has to be finished before the same table is changed.
        rows.finish();
        // Delete and re-insert, not update: the merged row takes a new rowid, which moves it
        // behind the rows already in the table in shownRows' rowid order.
        bank.exec(QStringLiteral("delete from fenshu where tx=?"), {title});
        bank.exec(QStringLiteral("insert into fenshu (tx, sts, dd) values (?, ?, ?)"),
                  {title, QString::number(count), QString::number(right)});
    }
}

QList<ScoreTable::Row> ScoreTable::shownRows(Bank& bank) {
    // Only a count stored as the exact text '0' is removed. The delete is permanent and happens
    // before the read, so each call also changes the table.
    bank.exec(QStringLiteral("delete from fenshu where sts='0'"));
    QList<Row> rows;
    QSqlQuery query = bank.exec(QStringLiteral("select tx, sts, dd from fenshu order by rowid"));
    while (query.next())
        rows.append({Bank::text(query, 0), Bank::text(query, 1), Bank::text(query, 2)});
    return rows;
}

int ScoreTable::rate(int count, int right) {
    if (count == 0)
        return 0;
    return halfUpPercent(count, right);
}

// Every row and the totals row have six cells: the 总分 and 得分 cells repeat the question count and
// the right count. The totals row sums the parsed counts and takes its rate from those sums, not
// from the row rates. With no rows it reads 0, 0 and 0%.
QStringList ScoreTable::fragments(const QList<Row>& rows) {
    QString lines;
    int total = 0;
    int totalRight = 0;
    const auto line = [](const QString& title, const QString& count, const QString& right,
                         int rate) {
        return QStringLiteral("<tr align=\"center\"><td>") + title + QStringLiteral("</td> <td>") +
               count + QStringLiteral("</td> <td>") + right + QStringLiteral("</td><td>") + count +
               QStringLiteral("</td><td>") + right + QStringLiteral("</td><td>") +
               QString::number(rate) + QStringLiteral("%") + QStringLiteral("</td> </tr> ");
    };
    for (const Row& row : rows) {
        const int count = row.count.toInt();
        const int right = row.right.toInt();
        total += count;
        totalRight += right;
        lines += line(row.title, row.count, row.right, rate(count, right));
    }
    lines += line(QStringLiteral("合  计"), QString::number(total), QString::number(totalRight),
                  rate(total, totalRight));
    const QString table =
        QStringLiteral(
            "<br><br>  <table align=\"center\"  border=1 bordercolor=skyblue cellpadding=\"0\" "
            "cellspacing=\"0\" class=\"table1\"  ><tr> <th class=\"table3\"  >题  型</th> <th "
            "class=\"table4\"  >试 题 数</th>  <th class=\"table3\"   > 答  对 </th>  <th "
            "class=\"table3\"  > 总  分 </th>  <th class=\"table3\"  > 得  分 </th>  <th "
            "class=\"table3\"  >正 确 率</th> </tr> ") +
        lines + QStringLiteral("</table>");
    return {QStringLiteral("<p align=\"center\" class=\"TestResultTitle\" >本 次 测 试 结 果</p>"),
            table};
}
