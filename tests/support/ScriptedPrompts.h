#pragma once

#include "ui/Prompts.h"

#include <QList>
#include <QStringList>

// Prompts for tests: records every text shown and answers from a plan instead of a person.
class ScriptedPrompts : public Prompts {
public:
    struct Shown {
        QString kind;  // "notice", "ask", "error", "save", "open"
        QString caption;
        QString text;
    };

    void notice(const QString& text) override;
    bool ask(const QString& caption, const QString& text, Buttons buttons, Icon icon) override;
    void error(const QString& text) override;
    QString saveFileName(const QString& caption, const QString& proposed) override;
    QString openFileName(const QString& caption, const QString& folder) override;

    // Planned answers, used in order; an unplanned question is answered with Cancel/No and
    // an unplanned dialog with an empty name.
    void planAnswer(bool accept) { m_answers.append(accept); }
    void planFileName(const QString& name) { m_fileNames.append(name); }

    const QList<Shown>& shown() const { return m_shown; }
    QStringList texts() const;
    QStringList errors() const;
    void clear() { m_shown.clear(); }

private:
    QList<Shown> m_shown;
    QList<bool> m_answers;
    QStringList m_fileNames;
};
