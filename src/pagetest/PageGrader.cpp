/*
 * Turns a page's layout into a grading plan, grades the page's input states against it and stores
 * the outcome. plan and planReview both go through planOf, which copies the layout's groups,
 * questions and option ids. elementIds lists the page elements to read, grade looks each one up in
 * the PageInputs map, and store writes the Result into the question marks, the fenshu score table
 * and the study record in one transaction.
 */
#include "pagetest/PageGrader.h"

#include "bank/Bank.h"
#include "bank/BankError.h"
#include "bank/TypeCode.h"
#include "core/Text.h"
#include "pages/ChapterLayout.h"
#include "pagetest/ScoreTable.h"
#include "record/StudyRecord.h"

QStringList PageGrader::Plan::elementIds() const {
    // A drop-down question contributes only its element "a" plus its id; any other question
    // contributes all its option ids in plan order.
    QStringList ids;
    for (const Group& group : groups)
        for (const Question& q : group.questions) {
            if (q.dropDown)
                ids << QStringLiteral("a%1").arg(q.id);
            else
                ids << q.optionIds;
        }
    return ids;
}

PageGrader::Plan PageGrader::plan(const Bank& bank, int chapterId, ViewMode mode) {
    return planOf(ChapterLayout::read(bank, chapterId, mode), chapterId, mode);
}

PageGrader::Plan PageGrader::planReview(const Bank& bank, const QList<int>& questionIds) {
    // Chapter id 0 stands for the review page, which belongs to no chapter.
    return planOf(ChapterLayout::readQuestions(bank, questionIds), 0, ViewMode::Review);
}

PageGrader::Plan PageGrader::planOf(const ChapterLayout& layout, int chapterId, ViewMode mode) {
    // The page's own layout: the groups and questions it shows, and no others.
    Plan plan{chapterId, mode, {}};
    for (const ChapterLayout::Group& shown : layout.groups) {
        Group group;
        group.title = shown.typeTitle;
        // Decided per group from its type code, so every question of a shared-option group is a
        // drop-down.
        const bool dropDown = shown.typeCode == TypeCode::SharedOptions;
        for (const ChapterLayout::Question& q : shown.questions) {
            Question question{q.id, q.answer, {}, dropDown};
            for (const ChapterLayout::Option& option : q.options)
                question.optionIds << option.id;
            group.questions.append(question);
        }
        plan.groups.append(group);
    }
    return plan;
}

PageGrader::Result PageGrader::grade(const Plan& plan, const PageInputs& inputs) {
    // A missing element throws rather than reading as unanswered, so a page out of step with the
    // bank is never graded.
    const auto input = [&](const QString& id) {
        const auto found = inputs.constFind(id);
        if (found == inputs.constEnd())
            throw BankError(
                QStringLiteral("试卷页面与题库不一致（找不到元素 %1），请重新打开本章节后再提交。")
                    .arg(id));
        return found.value();
    };
    Result result{plan.chapterId, plan.mode, {}, {}, {}, {}};
    for (const Group& group : plan.groups) {
        GroupScore score{group.title, 0, 0};
        for (const Question& q : group.questions) {
            QString given;
            if (q.dropDown) {
                given = input(QStringLiteral("a%1").arg(q.id)).value;
            } else {
                // Checked options are joined in option order: if options whose values are A and C
                // are checked, given is "AC", which matches a stored "AC" but not "CA".
                for (const QString& option : q.optionIds) {
                    const PageInput state = input(option);
                    if (state.checked)
                        given += state.value;
                }
            }
            // Both sides are trimmed of blanks and otherwise compared as exact text.
            if (trimBlanks(given) == trimBlanks(q.answer)) {
                ++score.right;
                result.right.append(q.id);
            } else {
                result.wrong.append(q.id);
                // A drop-down left at its prompt ("daan") holds no answer either.
                if (trimBlanks(given).isEmpty() || (q.dropDown && given == QLatin1String("daan")))
                    result.unanswered.append(q.id);
            }
            ++score.count;
        }
        result.scores.append(score);
    }
    return result;
}

namespace {
// Right answers go first, then wrong ones, each wrong entry flagged true when an answer was given.
StudyRecord::PageTest recordOf(const PageGrader::Result& result) {
    StudyRecord::PageTest test{result.chapterId, result.mode, {}, {}};
    for (const PageGrader::GroupScore& score : result.scores)
        test.types.append({score.title, score.count, score.right});
    // Page order is kept apart by right and wrong; the history does not depend on it.
    for (int id : result.right)
        test.answers.append({id, true});
    for (int id : result.wrong)
        test.answers.append({id, false, !result.unanswered.contains(id)});
    return test;
}
}  // namespace

QList<int> PageGrader::store(Bank& bank, const Result& result) {
    QList<int> newlyWrong;
    BankTransaction transaction(bank);
    // Clearing every question's ct1 and all fenshu rows leaves only this test's marks and scores.
    bank.exec(QStringLiteral("update question set ct1=''"));
    bank.exec(QStringLiteral("delete from fenshu"));
    QSqlQuery before = bank.prepare(QStringLiteral("select ct from question where id=?"));
    QSqlQuery mark = bank.prepare(QStringLiteral("update question set ct='1', ct1='1' where id=?"));
    for (int id : result.wrong) {
        Bank::run(before, {id});
        // A question counts as newly wrong when its ct was not '1' before this test, and also when
        // its row is missing.
        if (!before.next() || Bank::text(before, 0) != QLatin1String("1"))
            newlyWrong.append(id);
        // Finished so the prepared select can run again for the next id.
        before.finish();
        // A question already in the wrong-question bank is marked again but not reported as new.
        Bank::run(mark, {id});
    }
    QSqlQuery row =
        bank.prepare(QStringLiteral("insert into fenshu (tx, sts, dd) values (?, ?, ?)"));
    for (const GroupScore& score : result.scores)
        Bank::run(row, {score.title, QString::number(score.count), QString::number(score.right)});
    // Combined after all of this test's group rows are inserted.
    ScoreTable::combine(bank);
    StudyRecord::addPageTest(bank, recordOf(result));
    transaction.commit();
    return newlyWrong;
}
