#pragma once

#include <QString>

// The pieces of HTML that make up a practice page. Each is appended to the end of the host
// page's body as it stands here, blank for blank: the host page's script, its style sheet
// and the page commands find their elements by these exact ids, names and captions.
// Bank text (titles, stems, options, answers, explanations) is trusted and goes in
// unchanged, so it may carry its own HTML.
namespace Fragments {

QString typeHeading(const QString& title);
QString headingGap();
QString groupText(int group, const QString& content);
QString picture(const QString& picurl);
// The picture paragraph alone, as the error-report preview shows it.
QString pictureParagraph(const QString& picurl);
QString stem(const QString& questionId, int number, const QString& content);
QString caseStem(const QString& questionId, int group, int item, const QString& content);
QString sharedStem(int group, int item, const QString& dropDownLine);
// A drop-down offering "答案" and the first `letters` of A-O. The practice page names it
// "a" + the question id, the exam room by the bare question id.
QString dropDown(const QString& elementId, int letters);
// The drop-down followed by the stem in the span that grading paints red.
QString dropDownLine(const QString& questionId, int letters, const QString& content);
QString lineBreak();
// An option's input and label; the chapter page's options end with a line break, the
// preview's do not.
QString radioInput(const QString& optionId, const QString& questionId, const QString& code,
                   const QString& content);
QString checkBoxInput(const QString& optionId, const QString& questionId, const QString& code,
                      const QString& content);
QString radioOption(const QString& optionId, const QString& questionId, const QString& code,
                    const QString& content);
QString checkBoxOption(const QString& optionId, const QString& questionId, const QString& code,
                       const QString& content);
QString optionLine(const QString& option);
QString answerBlock(const QString& questionId, const QString& answer, const QString& explain,
                    bool favourite);
QString rule();

// The error-report preview: one question numbered 1 (1.1 inside a group), its answer shown.
QString previewGroupText(const QString& content);
QString previewStem(int code, const QString& content);
QString previewAnswerBox(const QString& questionId, const QString& answer);

}  // namespace Fragments
