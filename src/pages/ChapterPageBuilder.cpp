#include "pages/ChapterPageBuilder.h"
#include "bank/TypeCode.h"

#include "bank/Bank.h"
#include "bank/BankError.h"
#include "core/Text.h"
#include "pages/Fragments.h"

namespace {
int toInteger(const QString& text, const char* what) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw BankError(QStringLiteral("“%1”不是有效的整数（%2）").arg(text, QLatin1String(what)));
    return value;
}

}  // namespace

void ChapterPageBuilder::build(int chapterId, ViewMode mode, PageNumbering& numbering, Page& page) {
    QStringList& fragments = page.fragments;
    {
        QSqlQuery chapter =
            m_bank.exec(QStringLiteral("select id from tree where id=?"), {chapterId});
        if (chapter.next())
            page.chapterId = Bank::text(chapter, 0);
    }

    const QString flag = collectionFlag(mode);
    const bool collection = !flag.isEmpty();
    QSqlQuery groups = m_bank.exec(
        QStringLiteral(
            "select id, qtypeid, content, opnum from readtext where treeid=? order by rowid"),
        {chapterId});
    QSqlQuery type = m_bank.prepare(QStringLiteral("select code, title from qtype where id=?"));
    QSqlQuery questions = m_bank.prepare(
        QStringLiteral("select id, content, picurl, answer, explain from question where "
                       "(readtextid=?)%1 order by rowid")
            .arg(collection ? QStringLiteral(" and (%1='1')").arg(flag) : QString()));
    QSqlQuery options = m_bank.prepare(
        QStringLiteral("select id, questionid, code, content from opinion where questionid=? "
                       "order by rowid"));
    QSqlQuery favourite = m_bank.prepare(QStringLiteral("select scbt from question where id=?"));

    // The groups are read completely first: the other statements run while they are walked.
    struct Group {
        QString id, typeId, content, opnum;
    };
    QList<Group> groupRows;
    while (groups.next())
        groupRows.append({Bank::text(groups, 0), Bank::text(groups, 1), Bank::text(groups, 2),
                          Bank::text(groups, 3)});

    int& n = numbering.question;
    int& caseNumber = numbering.group;
    for (const Group& group : groupRows) {
        Bank::run(type, {group.typeId});
        if (!type.next())
            throw BankError(QStringLiteral("题型 %1 不存在").arg(group.typeId));
        const int c = toInteger(Bank::text(type, 0), "qtype.code");
        const QString title = Bank::text(type, 1);
        type.finish();

        struct Question {
            QString id, content, picurl, answer, explain;
        };
        QList<Question> rows;
        Bank::run(questions, {group.id});
        while (questions.next())
            rows.append({Bank::text(questions, 0), Bank::text(questions, 1),
                         Bank::text(questions, 2), Bank::text(questions, 3),
                         Bank::text(questions, 4)});

        const bool head = !collection || !rows.isEmpty();
        int i = 1;
        if (head) {
            if (c >= 1 && c <= 7) {
                fragments << Fragments::typeHeading(title) << Fragments::headingGap();
            } else if (c == TypeCode::Case) {
                if (!numbering.caseHeadingWritten) {
                    numbering.caseHeadingWritten = true;
                    fragments << Fragments::typeHeading(title) << Fragments::headingGap();
                }
                fragments << Fragments::groupText(n, group.content) << Fragments::headingGap();
            } else if (c == TypeCode::SharedOptions) {
                if (!numbering.sharedHeadingWritten) {
                    numbering.sharedHeadingWritten = true;
                    fragments << Fragments::typeHeading(title) << Fragments::headingGap();
                }
                fragments << Fragments::groupText(n, group.content) << Fragments::headingGap();
                ++n;
            }
            caseNumber = n;
        }

        for (const Question& q : rows) {
            if (c >= 1 && c <= TypeCode::Case) {
                if (!trimBlanks(q.picurl).isEmpty())
                    fragments << Fragments::picture(q.picurl);
                if (c == TypeCode::Case) {
                    fragments << Fragments::caseStem(q.id, caseNumber, i, q.content);
                    if (i != 1)
                        --n;
                } else {
                    fragments << Fragments::stem(q.id, n, q.content);
                }
            } else if (c == TypeCode::SharedOptions) {
                --n;
                const int letters = toInteger(group.opnum, "readtext.opnum");
                fragments << Fragments::sharedStem(
                    n, i, Fragments::dropDownLine(q.id, letters, q.content));
            }
            fragments << Fragments::lineBreak();
            ++i;
            ++n;

            // Only types 1-8 carry options of their own; a shared-option question answers
            // through its drop-down, so stray option rows under it are not shown.
            if (c >= 1 && c <= TypeCode::Case) {
                Bank::run(options, {q.id});
                while (options.next()) {
                    const QString optionId = Bank::text(options, 0);
                    const QString questionId = Bank::text(options, 1);
                    const QString code = Bank::text(options, 2);
                    const QString content = Bank::text(options, 3);
                    const QString option =
                        c <= 3 ? Fragments::radioOption(optionId, questionId, code, content)
                               : Fragments::checkBoxOption(optionId, questionId, code, content);
                    fragments << Fragments::lineBreak() << Fragments::optionLine(option);
                }
            }

            // The favourite flag is read afresh for every question.
            Bank::run(favourite, {q.id});
            const bool isFavourite =
                favourite.next() && Bank::text(favourite, 0) == QLatin1String("1");
            favourite.finish();
            fragments << Fragments::answerBlock(q.id, q.answer, q.explain, isFavourite);
            if (c != 9)
                fragments << Fragments::rule();
        }
        if (c == TypeCode::SharedOptions && head)
            fragments << Fragments::rule();
    }
}
