/*
 * Each prompt first appends its kind, caption and text to m_shown, then answers. Questions take
 * the next planned answer from the front of m_answers. Save and open dialogs both draw from the
 * one m_fileNames list, so plans are used in call order across both kinds. An exhausted plan gives
 * false or an empty name. texts() and errors() read the record back in the order shown.
 */
#include "ScriptedPrompts.h"

void ScriptedPrompts::notice(const QString& text) {
    m_shown.append({QStringLiteral("notice"), applicationTitle(), text});
}

// Buttons and icon are ignored: only the planned yes or no decides the answer.
bool ScriptedPrompts::ask(const QString& caption, const QString& text, Buttons, Icon) {
    m_shown.append({QStringLiteral("ask"), caption, text});
    return m_answers.isEmpty() ? false : m_answers.takeFirst();
}

void ScriptedPrompts::error(const QString& text) {
    m_shown.append({QStringLiteral("error"), applicationTitle(), text});
}

QString ScriptedPrompts::saveFileName(const QString& caption, const QString& proposed) {
    m_shown.append({QStringLiteral("save"), caption, proposed});
    return m_fileNames.isEmpty() ? QString() : m_fileNames.takeFirst();
}

QString ScriptedPrompts::openFileName(const QString& caption, const QString& folder) {
    m_shown.append({QStringLiteral("open"), caption, folder});
    return m_fileNames.isEmpty() ? QString() : m_fileNames.takeFirst();
}

QStringList ScriptedPrompts::texts() const {
    QStringList all;
    for (const Shown& s : m_shown)
        all << s.text;
    return all;
}

QStringList ScriptedPrompts::errors() const {
    QStringList all;
    for (const Shown& s : m_shown)
        if (s.kind == QLatin1String("error"))
            all << s.text;
    return all;
}
