/*
 * Builds the HTML fragments of one question's preview from up to three queries: the question row,
 * its group joined with its type, and, for option types, its options. The integer in qtype.code
 * decides what appears: group text only for case and shared-option groups, a picture and options
 * only for codes 1 through TypeCode::Case, and a drop-down stem for shared options. Fragments are
 * appended in display order to preview.fragments and always end with the answer box.
 */
#include "pages/PreviewBuilder.h"
#include "bank/TypeCode.h"

#include "bank/Bank.h"
#include "bank/BankError.h"
#include "pages/Fragments.h"

PreviewBuilder::Preview PreviewBuilder::build(const Bank& bank, int questionId) {
    Preview preview;
    QSqlQuery question = bank.exec(
        QStringLiteral("select id, readtextid, content, picurl, answer from question where id=?"),
        {questionId});
    // A missing question returns the default preview, with found false and no fragments, and runs
    // no further query.
    if (!question.next())
        return preview;
    preview.found = true;
    preview.questionId = Bank::text(question, 0);
    preview.questionText = Bank::text(question, 2);
    const QString groupId = Bank::text(question, 1);
    const QString picurl = Bank::text(question, 3);
    const QString answer = Bank::text(question, 4);
    // Releases the question query before the group query runs.
    question.finish();

    QSqlQuery group =
        bank.exec(QStringLiteral("select r.content, r.opnum, t.code, t.title from readtext r"
                                 " join qtype t on t.id = r.qtypeid where r.id=?"),
                  {groupId});
    // A missing question is an ordinary result, but a question whose group or group type is
    // missing is a broken bank and throws.
    if (!group.next())
        throw BankError(
            QStringLiteral("试题 %1 的题组 %2 不存在").arg(preview.questionId, groupId));
    const QString groupText = Bank::text(group, 0);
    const QString opnum = Bank::text(group, 1);
    bool ok = false;
    // The code is trimmed before parsing, so " 9 " reads as 9; text that is not an integer throws
    // instead of falling through as 0.
    const int code = Bank::text(group, 2).trimmed().toInt(&ok);
    if (!ok)
        throw BankError(
            QStringLiteral("“%1”不是有效的整数（qtype.code）").arg(Bank::text(group, 2)));
    const QString title = Bank::text(group, 3);

    QStringList& f = preview.fragments;
    f << Fragments::typeHeading(title) << Fragments::lineBreak();
    if (code == TypeCode::Case || code == TypeCode::SharedOptions)
        f << Fragments::previewGroupText(groupText) << Fragments::lineBreak();
    // The picture is added only when picurl holds more than blanks.
    if (code >= 1 && code <= TypeCode::Case && !picurl.trimmed().isEmpty())
        f << Fragments::pictureParagraph(picurl);
    if (code >= 1 && code <= TypeCode::Case) {
        f << Fragments::previewStem(code, preview.questionText);
    } else if (code == TypeCode::SharedOptions) {
        // opnum is parsed only for shared-option groups, where it sets the drop-down's letter
        // count.
        const int letters = opnum.trimmed().toInt(&ok);
        if (!ok)
            throw BankError(QStringLiteral("“%1”不是有效的整数（readtext.opnum）").arg(opnum));
        // The drop-down is named "a" plus the question id, for example "a57" for question 57, the
        // same element PageGrader reads for such a question.
        f << Fragments::previewStem(
            code, Fragments::dropDown(QStringLiteral("a") + preview.questionId, letters) +
                      preview.questionText);
    }
    f << Fragments::lineBreak();

    // A shared-option question answers through its drop-down; only types 1-8 have options.
    if (code >= 1 && code <= TypeCode::Case) {
        QSqlQuery options = bank.exec(
            QStringLiteral("select id, questionid, code, content from opinion where questionid=?"
                           " order by rowid"),
            {questionId});
        while (options.next()) {
            const QString id = Bank::text(options, 0);
            const QString owner = Bank::text(options, 1);
            const QString letter = Bank::text(options, 2);
            const QString content = Bank::text(options, 3);
            // Options come in rowid order; codes up to 3 get radio buttons and the higher codes up
            // to TypeCode::Case get check boxes.
            f << Fragments::lineBreak()
              << Fragments::optionLine(code <= 3
                                           ? Fragments::radioInput(id, owner, letter, content)
                                           : Fragments::checkBoxInput(id, owner, letter, content));
        }
    }
    // Every found question gets the answer box, even a type code outside both handled ranges,
    // which otherwise shows only its heading and line breaks.
    f << Fragments::previewAnswerBox(preview.questionId, answer);
    return preview;
}
