#pragma once

#include "ui/Prompts.h"

class QWidget;

// The real prompts: Qt message boxes and file dialogs with Chinese button texts.
class QtPrompts : public Prompts {
public:
    explicit QtPrompts(QWidget* parent = nullptr) : m_parent(parent) {}
    // The owner of messages shown while no window of the program is in front.
    void setParent(QWidget* parent) { m_parent = parent; }

    void notice(const QString& text) override;
    bool ask(const QString& caption, const QString& text, Buttons buttons, Icon icon) override;
    void error(const QString& text) override;
    QString saveFileName(const QString& caption, const QString& proposed) override;
    QString openFileName(const QString& caption, const QString& folder) override;

private:
    QWidget* owner() const;

    QWidget* m_parent;
};
