/*
 * Reads and writes the drawn exam paper in the bank. Paper entries are in sj, in rowid order, with
 * the submitted answer in tjda. Options are in opinion, and matching sub-questions are in
 * question, linked by readtextid. page() builds one entry's HTML fragments and the inputs it
 * should show. showMarks, pressLetter and storeMarks share one in-memory set of marks, tagged with
 * its entry's tid. grade() marks the whole paper, and handIn() grades it and writes the study
 * record in one transaction.
 */
#include "examroom/ExamPaper.h"

#include "bank/Bank.h"
#include "bank/BankError.h"
#include "bank/ExamSection.h"
#include "core/Text.h"
#include "examroom/ExamParameters.h"
#include "pages/Fragments.h"
#include "pagetest/ScoreTable.h"

#include <algorithm>

namespace {
// The column order must match the positions readEntry reads, 0 to 8.
const char* const kSelect = "select tid, lx, alt, tg, tgid, da, tp, xx, tjda from sj";

ExamPaper::Entry readEntry(const QSqlQuery& q) {
    return {Bank::text(q, 0), Bank::text(q, 1), Bank::text(q, 2),
            Bank::text(q, 3), Bank::text(q, 4), Bank::text(q, 5),
            Bank::text(q, 6), Bank::text(q, 7), Bank::text(q, 8)};
}

QString correctAnswer(const QString& answer) {
    return QStringLiteral("<body> <b>正确答案：") + answer + QStringLiteral("</b> </body>");
}

// The exam room's check box has two blanks before its name, like the radio button.
QString examCheckBox(const QString& id, const QString& questionId, const QString& code,
                     const QString& content) {
    return QStringLiteral(" <input type=\"checkbox\" id=\"") + id + QStringLiteral("\"  name=\"") +
           questionId + QStringLiteral("\" value=\"") + code + QStringLiteral("\">") + code +
           QStringLiteral(":") + content + QStringLiteral("<br>");
}
}  // namespace

// Negative when lx is no known section code; grade() skips such entries.
int ExamPaper::Entry::section() const {
    return ExamSection::indexOf(lx);
}

// Splits at the first dot only: "12" gives "a12", and "31.2" gives "a31f2".
QString ExamPaper::cellName(const QString& tid) {
    const int dot = tid.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return QStringLiteral("a") + tid;
    return QStringLiteral("a") + tid.left(dot) + QStringLiteral("f") + tid.mid(dot + 1);
}

QList<ExamPaper::Entry> ExamPaper::entries() const {
    QList<Entry> list;
    QSqlQuery q = m_bank.exec(QLatin1String(kSelect) + QStringLiteral(" order by rowid"));
    while (q.next())
        list.append(readEntry(q));
    return list;
}

ExamPaper::Entry ExamPaper::entry(const QString& tid) const {
    QSqlQuery q =
        m_bank.exec(QLatin1String(kSelect) + QStringLiteral(" where tid=? order by rowid"), {tid});
    // An unknown tid gives a default Entry with empty fields.
    return q.next() ? readEntry(q) : Entry{};
}

QString ExamPaper::next(const QString& tid) const {
    // Uses the first rowid of tid. On the last entry, or for an unknown tid (the subquery is null,
    // so no row matches), tid itself comes back, and navigation stays put.
    QSqlQuery q = m_bank.exec(
        QStringLiteral("select tid from sj where rowid > (select min(rowid) from sj where"
                       " tid=?) order by rowid limit 1"),
        {tid});
    return q.next() ? Bank::text(q, 0) : tid;
}

QString ExamPaper::previous(const QString& tid) const {
    QSqlQuery q = m_bank.exec(
        QStringLiteral("select tid from sj where rowid < (select min(rowid) from sj where"
                       " tid=?) order by rowid desc limit 1"),
        {tid});
    return q.next() ? Bank::text(q, 0) : tid;
}

// Counts entries with a null or empty tjda; sectionStarted's tjda<>'' leaves null rows out.
bool ExamPaper::sectionIncomplete(const QString& lx) const {
    return m_bank.integer(
               QStringLiteral("select count(*) from sj where lx=? and ifnull(tjda,'')=''"), {lx}) >
           0;
}

bool ExamPaper::sectionStarted(const QString& lx) const {
    return m_bank.integer(QStringLiteral("select count(*) from sj where lx=? and tjda<>''"), {lx}) >
           0;
}

int ExamPaper::answeredCount() const {
    return m_bank.integer(QStringLiteral("select count(*) from sj where tjda<>''"));
}

QStringList ExamPaper::caseNumbers() const {
    QStringList tids;
    QSqlQuery q = m_bank.exec(QStringLiteral("select tid from sj where lx='a3' order by rowid"));
    while (q.next())
        tids << Bank::text(q, 0);
    return tids;
}

QList<QPair<QString, QString>> ExamPaper::options(const QString& questionId) const {
    QList<QPair<QString, QString>> list;
    QSqlQuery q = m_bank.exec(
        QStringLiteral("select id, code from opinion where questionid=? order by rowid"),
        {questionId});
    while (q.next())
        list.append({Bank::text(q, 0), Bank::text(q, 1)});
    return list;
}

ExamPaper::Page ExamPaper::page(const Entry& e, bool withPicture, bool startOfPaper,
                                bool review) const {
    Page page;
    QStringList& f = page.fragments;
    if (withPicture && !trimBlanks(e.tp).isEmpty())
        f << Fragments::picture(e.tp);
    // Only the part of tid before the first dot is shown, so sub-question "31.2" shows "31."
    // followed by the shared alt text.
    if (ExamSection::is(e.lx, ExamSection::Case))
        f << e.tid.section(QLatin1Char('.'), 0, 0) + QStringLiteral(".") + e.alt +
                 QStringLiteral("<br>");
    if (ExamSection::is(e.lx, ExamSection::Matching)) {
        f << e.tid + QStringLiteral(".") + e.alt + QStringLiteral("<br> <br>");
        // A count of letters that is no number ends the page here, as any other page error.
        bool ok = false;
        // The count of letters offered by each sub-question's drop-down.
        const int letters = trimBlanks(e.xx).toInt(&ok);
        if (!ok)
            throw BankError(QStringLiteral("“%1”不是有效的整数（sj.xx）").arg(e.xx));
        QSqlQuery q = m_bank.exec(QStringLiteral("select id, itemnum, content, answer, lx from "
                                                 "question where readtextid=? order by rowid"),
                                  {e.tgid});
        while (q.next()) {
            const QString id = Bank::text(q, 0);
            f << Bank::text(q, 1) + QStringLiteral(". ") + Fragments::dropDown(id, letters) +
                     Bank::text(q, 2) + QStringLiteral("<br>");
            // In review, each sub-question shows its correct letter. Otherwise the spacing is one
            // break at the start of the paper and two elsewhere.
            if (review)
                f << correctAnswer(Bank::text(q, 3)) + QStringLiteral("<br> <br>");
            else
                f << (startOfPaper ? QStringLiteral("<br>") : QStringLiteral("<br> <br>"));
            // question.lx holds the sub-question's chosen letter, as storeAnswer writes it. The
            // letter is restored only if it occurs somewhere in the entry's tjda.
            const QString chosen = Bank::text(q, 4);
            if (!chosen.isEmpty() && e.tjda.contains(chosen))
                page.values.append({id, chosen});
        }
    } else {
        f << QStringLiteral("<br>") + e.tid + QStringLiteral(".") + e.tg + QStringLiteral("<br>");
    }

    QSqlQuery q = m_bank.exec(
        QStringLiteral(
            "select id, questionid, code, content from opinion where questionid=? order by rowid"),
        {e.tgid});
    while (q.next()) {
        const QString id = Bank::text(q, 0);
        const QString code = Bank::text(q, 2);
        QString option;
        // For a section outside single, multiple and case, option stays empty, and only the breaks
        // are added.
        if (ExamSection::is(e.lx, ExamSection::Single))
            option = Fragments::radioOption(id, Bank::text(q, 1), code, Bank::text(q, 3));
        else if (ExamSection::is(e.lx, ExamSection::Multiple) ||
                 ExamSection::is(e.lx, ExamSection::Case))
            option = examCheckBox(id, Bank::text(q, 1), code, Bank::text(q, 3));
        f << QStringLiteral("<br>") << option << QStringLiteral("<br>");
        // Pre-ticks an option whose code occurs anywhere in tjda: a tjda of "ACD" ticks A, C and
        // D.
        if (!ExamSection::is(e.lx, ExamSection::Matching) && !code.isEmpty() &&
            e.tjda.contains(code))
            page.checkIds << id;
    }
    // Matching pages already showed one correct letter per sub-question above.
    if (review && !ExamSection::is(e.lx, ExamSection::Matching))
        f << correctAnswer(e.da) + QStringLiteral("<br> <br>");
    return page;
}

// Returns the input ids whose values make up the answer, in rowid order: sub-question ids for a
// matching entry, option ids otherwise.
QStringList ExamPaper::answerElements(const Entry& e) const {
    QStringList ids;
    if (ExamSection::is(e.lx, ExamSection::Matching)) {
        QSqlQuery q = m_bank.exec(
            QStringLiteral("select id from question where readtextid=? order by rowid"), {e.tgid});
        while (q.next())
            ids << Bank::text(q, 0);
    } else {
        for (const auto& option : options(e.tgid))
            ids << option.first;
    }
    return ids;
}

QString ExamPaper::storeAnswer(const Entry& e, const PageInputs& inputs) {
    QString answer;
    if (ExamSection::is(e.lx, ExamSection::Matching)) {
        // Every sub-question's letter and the entry's tjda are committed together, after all the
        // updates.
        BankTransaction transaction(m_bank);
        for (const QString& id : answerElements(e)) {
            QString value = inputs.value(id).value;
            // "daan" is the drop-down's unanswered value, and it is stored as empty.
            if (value == QLatin1String("daan"))
                value.clear();
            // Because each letter is prepended, sub-questions answered B, C, A in rowid order give
            // "ACB".
            answer = value + answer;  // the last sub-question's letter comes first
            m_bank.exec(QStringLiteral("update question set lx=? where id=?"), {value, id});
        }
        m_bank.exec(QStringLiteral("update sj set tjda=? where tid=?"), {answer, e.tid});
        transaction.commit();
        return answer;
    }
    // Concatenates the values of the ticked inputs in option order: with B and D ticked, the
    // answer is "BD".
    for (const auto& [id, code] : options(e.tgid)) {
        const PageInput input = inputs.value(id);
        if (input.checked)
            answer += input.value;
    }
    // Nothing ticked leaves an earlier answer in place.
    if (!answer.isEmpty())
        m_bank.exec(QStringLiteral("update sj set tjda=? where tid=?"), {answer, e.tid});
    return answer;
}

// Builds the inputs the page should display and keeps them through setMarks for pressLetter and
// storeMarks.
void ExamPaper::showMarks(const Entry& e, const Page& page) {
    PageInputs marks;
    if (ExamSection::is(e.lx, ExamSection::Matching)) {
        // Every drop-down starts at "daan" unless the page selects one of its letters; a
        // letter the drop-down does not offer leaves it without a value, as in the browser.
        const int letters = trimBlanks(e.xx).toInt();
        for (const QString& id : answerElements(e))
            marks.insert(id, {false, QStringLiteral("daan")});
        for (const auto& [id, letter] : page.values) {
            // Offers A up to at most the fifteenth letter: with 4 letters, only "A" to "D" count,
            // and "E" leaves the drop-down with an empty value. A non-numeric xx gives 0 here, so
            // no letter counts as offered.
            const bool offered = letter.size() == 1 && letter.at(0) >= u'A' &&
                                 letter.at(0).unicode() < u'A' + std::min(letters, 15);
            marks[id].value = offered ? letter : QString();
        }
    } else {
        for (const auto& [id, code] : options(e.tgid))
            marks.insert(id, {page.checkIds.contains(id), code});
    }
    setMarks(e.tid, marks);
}

void ExamPaper::setMarks(const QString& tid, const PageInputs& marks) {
    m_marksTid = tid;
    m_marks = marks;
}

// Acts only on a single-choice entry whose marks are the held ones. It ticks the first option
// whose trimmed value equals the upper-cased letter and returns that option's id, or an empty
// string.
QString ExamPaper::pressLetter(const Entry& e, QChar letter) {
    if (!ExamSection::is(e.lx, ExamSection::Single) || e.tid != m_marksTid)
        return QString();
    const QString wanted(letter.toUpper());
    QString ticked;
    for (auto it = m_marks.cbegin(); it != m_marks.cend() && ticked.isEmpty(); ++it)
        if (it.value().value.trimmed() == wanted)
            ticked = it.key();
    if (ticked.isEmpty())
        return QString();
    // One radio group: ticking one option clears the others.
    for (auto it = m_marks.begin(); it != m_marks.end(); ++it)
        it.value().checked = it.key() == ticked;
    return ticked;
}

QString ExamPaper::storeMarks(const Entry& e) {
    // Marks held for another entry are not used: the answer is stored from empty inputs instead.
    return storeAnswer(e, e.tid == m_marksTid ? m_marks : PageInputs());
}

// The exam record takes the parameter counts, the minutes used and the per-question answers. Only
// sections with at least one question are listed, each with its code, question count and right
// count.
ExamPaper::Grading ExamPaper::handIn(int minutesUsed) {
    BankTransaction transaction(m_bank);
    Grading grading = grade();
    StudyRecord::Exam exam{ExamParameters::counts(m_bank), minutesUsed, {}, grading.answers};
    for (int s = 0; s < 4; ++s) {
        const int questions = grading.right[s] + grading.wrong[s];
        if (questions > 0)
            exam.sections.append({ExamSection::code(s), questions, grading.right[s]});
    }
    StudyRecord::addExam(m_bank, exam);
    transaction.commit();
    return grading;
}

// Sections 0–2 compare da with tjda as whole strings, so "AD" against "ACD" is wrong, and an
// unanswered entry is wrong. Section 3 counts each sub-question on its own, comparing
// question.answer with the chosen letter in question.lx. Its grid cell is right only when every
// sub-question is right.
ExamPaper::Grading ExamPaper::grade() const {
    Grading g;
    // Prepared once, and re-run for each matching entry.
    QSqlQuery sub = m_bank.prepare(
        QStringLiteral("select answer, lx, id from question where readtextid=? order by rowid"));
    for (const Entry& e : entries()) {
        const int s = e.section();
        if (s < 0)
            continue;
        if (s < 3) {
            const bool right = e.da == e.tjda;
            (right ? g.right : g.wrong)[s]++;
            g.cells.append({cellName(e.tid), right});
            // Records tgid as a number, whether the answer was right, and whether anything was
            // answered.
            g.answers.append({e.tgid.toInt(), right, !e.tjda.isEmpty()});
            continue;
        }
        // A matching entry with no sub-questions adds no counts but gets a right cell.
        bool allRight = true;
        Bank::run(sub, {e.tgid});
        while (sub.next()) {
            const bool right = Bank::text(sub, 0) == Bank::text(sub, 1);
            (right ? g.right : g.wrong)[3]++;
            allRight = allRight && right;
            // Until answered, a sub-question's choice holds the section tag ("a4") or nothing.
            const QString chosen = Bank::text(sub, 1);
            g.answers.append(
                {sub.value(2).toInt(), right,
                 !chosen.isEmpty() && chosen != ExamSection::code(ExamSection::Matching)});
        }
        g.cells.append({cellName(e.tid), allRight});
    }
    // The count and right appear twice (question count and total, right answers and score), so
    // each question scores one point: 10 questions with 7 right show 10, 7, 10, 7 and the rate.
    const auto line = [](const QString& name, int n, int right) {
        return QStringLiteral("<tr align=\"center\"><td>") + name + QStringLiteral("</td> <td>") +
               QString::number(n) + QStringLiteral("</td> <td>") + QString::number(right) +
               QStringLiteral("</td><td>") + QString::number(n) + QStringLiteral("</td><td>") +
               QString::number(right) + QStringLiteral("</td><td>") +
               QString::number(ScoreTable::rate(n, right)) + QStringLiteral("%") +
               QStringLiteral("</td> </tr> ");
    };
    QString rows;
    int all = 0;
    int allRight = 0;
    for (int s = 0; s < 4; ++s) {
        const int n = g.right[s] + g.wrong[s];
        all += n;
        allRight += g.right[s];
        // A section with no questions gets no row; the total row is always added, even when it is
        // 0.
        if (n > 0)
            rows += line(ExamSection::title(s), n, g.right[s]);
    }
    rows += line(QStringLiteral("合  计"), all, allRight);
    g.resultHtml =
        QStringLiteral(
            "<br><br>  <table border=\"0\" align=\"center\"><tr> <th>批 阅 试 卷 结 果</th> </tr> "
            "</table>") +
        QStringLiteral(
            "<br><br>  <table border=\"1\" align=\"center\"><tr> <th>题  型</th> <th>试 题 数</th> "
            " "
            "<th> 答  对 </th>  <th> 总  分 </th>  <th> 得  分 </th>  <th>正 确 率</th> </tr> ") +
        rows + QStringLiteral("</table>");
    return g;
}
