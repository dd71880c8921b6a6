#pragma once

#include <QString>

// Every message box and file dialog of the program goes through this interface, so that
// commands stay testable: the windows use the real one, tests a scripted one.
class Prompts {
public:
    enum class Buttons { Ok, OkCancel, YesNo };
    enum class Icon { None, Question, Information, Warning };

    virtual ~Prompts() = default;

    // The program's title: the caption of plain notices and of the general error box.
    static QString applicationTitle() { return QStringLiteral("明途题苑"); }

    // A plain notice: the application title as caption and one OK button.
    virtual void notice(const QString& text) = 0;
    // A question with its own caption ("提示", "信息"); true for OK or Yes.
    virtual bool ask(const QString& caption, const QString& text, Buttons buttons,
                     Icon icon = Icon::None) = 0;
    // The general error box: shows the text of an error no command caught.
    virtual void error(const QString& text) = 0;
    // File dialogs; an empty result means the candidate cancelled.
    virtual QString saveFileName(const QString& caption, const QString& proposed) = 0;
    virtual QString openFileName(const QString& caption, const QString& folder) = 0;
};
