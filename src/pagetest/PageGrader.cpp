#include "pagetest/PageGrader.h"
#include "bank/TypeCode.h"

#include "bank/Bank.h"
#include "bank/BankError.h"
#include "core/Text.h"
#include "pagetest/ScoreTable.h"
#include "record/StudyRecord.h"

QStringList PageGrader::Plan::elementIds() const {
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

PageGrader::Plan PageGrader::plan(const Bank& bank, const QString& chapterId, ViewMode mode) {
    Plan plan{chapterId, mode, {}};
    // The same groups and questions, in the same order, as the chapter page builder.
    QSqlQuery groups =
        bank.exec(QStringLiteral("select r.id, t.code, t.title from readtext r left join qtype t on"
                                 " t.id = r.qtypeid where r.treeid=? order by r.rowid"),
                  {chapterId});
    const QString flag = collectionFlag(mode);
    QSqlQuery questions = bank.prepare(
        QStringLiteral("select id, answer from question where (readtextid=?)%1 order by rowid")
            .arg(flag.isEmpty() ? QString() : QStringLiteral(" and (%1='1')").arg(flag)));
    QSqlQuery options =
        bank.prepare(QStringLiteral("select id from opinion where questionid=? order by rowid"));

    struct GroupRow {
        QString id, code, title;
    };
    QList<GroupRow> rows;
    while (groups.next())
        rows.append({Bank::text(groups, 0), Bank::text(groups, 1), Bank::text(groups, 2)});
    for (const GroupRow& row : rows) {
        Group group;
        group.title = row.title;
        const bool dropDown = trimBlanks(row.code) == QString::number(TypeCode::SharedOptions);
        Bank::run(questions, {row.id});
        while (questions.next())
            group.questions.append(
                {questions.value(0).toInt(), Bank::text(questions, 1), {}, dropDown});
        if (!dropDown) {
            for (Question& q : group.questions) {
                Bank::run(options, {q.id});
                while (options.next())
                    q.optionIds << Bank::text(options, 0);
            }
        }
        plan.groups.append(group);
    }
    return plan;
}

PageGrader::Result PageGrader::grade(const Plan& plan, const PageInputs& inputs) {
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
                for (const QString& option : q.optionIds) {
                    const PageInput state = input(option);
                    if (state.checked)
                        given += state.value;
                }
            }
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
    bank.exec(QStringLiteral("update question set ct1=''"));
    bank.exec(QStringLiteral("delete from fenshu"));
    QSqlQuery before = bank.prepare(QStringLiteral("select ct from question where id=?"));
    QSqlQuery mark = bank.prepare(QStringLiteral("update question set ct='1', ct1='1' where id=?"));
    for (int id : result.wrong) {
        Bank::run(before, {id});
        if (!before.next() || Bank::text(before, 0) != QLatin1String("1"))
            newlyWrong.append(id);
        before.finish();
        Bank::run(mark, {id});
    }
    QSqlQuery row =
        bank.prepare(QStringLiteral("insert into fenshu (tx, sts, dd) values (?, ?, ?)"));
    for (const GroupScore& score : result.scores)
        Bank::run(row, {score.title, QString::number(score.count), QString::number(score.right)});
    ScoreTable::combine(bank);
    StudyRecord::addPageTest(bank, recordOf(result));
    transaction.commit();
    return newlyWrong;
}
