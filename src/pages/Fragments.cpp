/*
 * Builds each piece of the practice page and of the error-report preview as an HTML string by
 * plain concatenation; passed text goes in unchanged. The chapter page builder calls these in page
 * order and appends each result. Ids tie one question's pieces together: its stem span, drop-down,
 * option inputs and answer div all carry its id, each with its own prefix.
 */
#include "pages/Fragments.h"
#include "bank/TypeCode.h"

namespace Fragments {

QString typeHeading(const QString& title) {
    return QStringLiteral("&nbsp <b>") + title + QStringLiteral("</b>");
}

QString headingGap() {
    return QStringLiteral("<br><br>");
}

QString groupText(int group, const QString& content) {
    return QStringLiteral("&nbsp") + QString::number(group) + QStringLiteral(".") + content;
}

QString pictureParagraph(const QString& picurl) {
    return QStringLiteral("&nbsp<br>") + QStringLiteral("<p> 如图所示：<img src=\"./") + picurl +
           QStringLiteral("\"> </p> ");
}

QString picture(const QString& picurl) {
    return pictureParagraph(picurl) + QStringLiteral("<br>");
}

QString stem(const QString& questionId, int number, const QString& content) {
    return QStringLiteral("&nbsp <span  id ='fan") + questionId + QStringLiteral("'>") +
           QString::number(number) + QStringLiteral(". ") + content + QStringLiteral("</span>");
}

// Shows group number and item before the stem; for example, group 5, item 2 gives "5.2. ".
QString caseStem(const QString& questionId, int group, int item, const QString& content) {
    return QStringLiteral("&nbsp <span  id ='fan") + questionId + QStringLiteral("'>") +
           QString::number(group) + QStringLiteral(".") + QString::number(item) +
           QStringLiteral(". ") + content + QStringLiteral("</span>");
}

QString sharedStem(int group, int item, const QString& dropDownLine) {
    return QStringLiteral("&nbsp") + QString::number(group) + QStringLiteral(".") +
           QString::number(item) + QStringLiteral(". ") + dropDownLine;
}

// Offers at most 15 letters. For example, letters 4 gives A to D, 20 gives A to O, and 0 or less
// leaves only the preselected placeholder entry.
QString dropDown(const QString& elementId, int letters) {
    QString entries;
    for (int i = 0; i < letters && i < 15; ++i) {
        // Letters count up from 'A', so i of 0 gives A and i of 14 gives O.
        const QString letter(QChar(u'A' + i));
        entries += QStringLiteral("<option value=\"") + letter + QStringLiteral("\">") + letter +
                   QStringLiteral(" ");
    }
    return QStringLiteral(" <select name=\"cars\" id=\"") + elementId +
           QStringLiteral("\"> <option value=\"daan\" selected>答案 ") + entries +
           QStringLiteral("</select>");
}

QString dropDownLine(const QString& questionId, int letters, const QString& content) {
    // The select gets the prefix "a" and the span the prefix "fan", so both carry the same
    // question id under different element ids.
    return dropDown(QStringLiteral("a") + questionId, letters) + QStringLiteral("<span id ='") +
           QStringLiteral("fan") + questionId + QStringLiteral("'>") + content +
           QStringLiteral("</span>");
}

QString lineBreak() {
    return QStringLiteral("<br>");
}

QString radioInput(const QString& optionId, const QString& questionId, const QString& code,
                   const QString& content) {
    // The name attribute is the question id, so all radio inputs of one question form one group,
    // and only one of them can be checked.
    return QStringLiteral(" <input type=\"radio\" id=\"") + optionId +
           QStringLiteral("\"  name=\"") + questionId + QStringLiteral("\" value=\"") + code +
           QStringLiteral("\">") + code + QStringLiteral(":") + content;
}

QString checkBoxInput(const QString& optionId, const QString& questionId, const QString& code,
                      const QString& content) {
    return QStringLiteral(" <input type=\"checkbox\" id=\"") + optionId +
           QStringLiteral("\" name=\"") + questionId + QStringLiteral("\" value=\"") + code +
           QStringLiteral("\">") + code + QStringLiteral(":") + content;
}

QString radioOption(const QString& optionId, const QString& questionId, const QString& code,
                    const QString& content) {
    return radioInput(optionId, questionId, code, content) + QStringLiteral("<br>");
}

QString checkBoxOption(const QString& optionId, const QString& questionId, const QString& code,
                       const QString& content) {
    return checkBoxInput(optionId, questionId, code, content) + QStringLiteral("<br>");
}

QString optionLine(const QString& option) {
    return QStringLiteral("&nbsp") + option;
}

QString answerBlock(const QString& questionId, const QString& answer, const QString& explain,
                    bool favourite) {
    // The favourite button's caption depends on whether the question is a favourite now; the rest
    // of the block never changes.
    const QString tail =
        favourite
            ? QStringLiteral("')\" name=\"corvalescbt\" type=\"button\" value=\"取消收藏\"/>")
            : QStringLiteral("')\" name=\"corvalescbt\" type=\"button\" value=\"收藏本题\"/>");
    // The show-answer button names the answer div by its "ansnote" id. The answer goes both into
    // that div's value attribute and into its text, and the question id ends each button's
    // navigation target.
    return QStringLiteral(
               "<div  style=\"cursor:hand;\"><tr><td width=\"100%\"> <div "
               "align=\"right\" > <input id=\"xs") +
           questionId + QStringLiteral("\" onclick=\"xsda(this,'") + QStringLiteral("ansnote") +
           questionId +
           QStringLiteral("')\" name=\"corvalexsda\" type=\"button\" value=\"显示答案\"/>") +
           QStringLiteral(
               "<input id=\"sc\"  onclick=\"scbt(this); window.location.href('http://scbt") +
           questionId + tail +
           QStringLiteral(
               "<input  name=\"corvalectfk\" onclick=\"window.location.href('http://"
               "ctfk") +
           questionId + QStringLiteral("')\" type=\"button\" value=\"错题反馈\" /> </div>") +
           QStringLiteral(
               "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;</div><div  "
               "class=\"Answer\" id=\"ansnote") +
           questionId + QStringLiteral("\" value=\"") + answer +
           QStringLiteral("\" style=\"display:none\">") + QStringLiteral("正确答案：") + answer +
           QStringLiteral(" 答案解析：") + explain + QStringLiteral("</div></td></tr> ");
}

QString rule() {
    return QStringLiteral("<hr>");
}

QString previewGroupText(const QString& content) {
    // Preview numbering is fixed, so a group is always 1.
    return QStringLiteral("&nbsp") + QStringLiteral("1") + QStringLiteral(".") + content;
}

QString previewStem(int code, const QString& content) {
    // Inside a case or shared-option group, the single preview question is numbered 1.1; otherwise
    // it is 1.
    if (code == TypeCode::Case || code == TypeCode::SharedOptions)
        return QStringLiteral("&nbsp") + QStringLiteral("1") + QStringLiteral(".") +
               QStringLiteral("1") + QStringLiteral(". ") + content;
    return QStringLiteral("&nbsp") + QStringLiteral("1") + QStringLiteral(". ") + content;
}

QString previewAnswerBox(const QString& questionId, const QString& answer) {
    // Unlike the answer block, this answer div has no display:none style, so the answer is visible
    // at once.
    return QStringLiteral("<br> <br><div class=\"Answer\" id=\"ansnote") + questionId +
           QStringLiteral("\" value=\"") + answer + QStringLiteral("\" style=\"display\">") +
           QStringLiteral("正确答案：") + answer + QStringLiteral("</div></td></tr><br><br> ");
}

}  // namespace Fragments
