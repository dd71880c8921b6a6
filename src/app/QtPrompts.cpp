/*
 * Shows the program's messages and file dialogs through Qt, each owned by the window owner()
 * picks, so that it comes up above the window in use. notice and error show a box with one
 * accepting button under the application title. ask turns the Icon value into a QMessageBox icon
 * and reports whether the accepting button was pressed. The two file methods pass on what
 * QFileDialog returns. main gives it the main window through setParent before any window is in
 * front.
 */
#include "QtPrompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

QWidget* QtPrompts::owner() const {
    // A message belongs to the window the candidate is working in, so that it comes up
    // above that window: the top of the chain of modal windows, else the active window.
    // The main window owns what comes with no window in front (the start-up update offer).
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return m_parent;
}

void QtPrompts::notice(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, Prompts::applicationTitle(), text, QMessageBox::NoButton,
                    owner());
    box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    box.exec();
}

bool QtPrompts::ask(const QString& caption, const QString& text, Buttons buttons, Icon icon) {
    QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
    switch (icon) {
        case Icon::Question:
            boxIcon = QMessageBox::Question;
            break;
        case Icon::Information:
            boxIcon = QMessageBox::Information;
            break;
        case Icon::Warning:
            boxIcon = QMessageBox::Warning;
            break;
        case Icon::None:
            break;
    }
    QMessageBox box(boxIcon, caption, text, QMessageBox::NoButton, owner());
    // With Ok alone there is nothing to decline, so the answer is true however the box is closed.
    if (buttons == Buttons::Ok) {
        box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        box.exec();
        return true;
    }
    // Any value other than Ok and OkCancel gets the Yes/No labels.
    const bool okCancel = buttons == Buttons::OkCancel;
    QPushButton* accept = box.addButton(okCancel ? QStringLiteral("确定") : QStringLiteral("是"),
                                        QMessageBox::AcceptRole);
    QPushButton* reject = box.addButton(okCancel ? QStringLiteral("取消") : QStringLiteral("否"),
                                        QMessageBox::RejectRole);
    box.setDefaultButton(accept);
    // Escape clicks the rejecting button, so leaving with Escape counts as a refusal.
    box.setEscapeButton(reject);
    box.exec();
    return box.clickedButton() == accept;
}

void QtPrompts::error(const QString& text) {
    QMessageBox box(QMessageBox::Critical, Prompts::applicationTitle(), text, QMessageBox::NoButton,
                    owner());
    box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    box.exec();
}

QString QtPrompts::saveFileName(const QString& caption, const QString& proposed) {
    // DontConfirmOverwrite returns an existing file's name without asking, and Qt returns an empty
    // string when the dialog is cancelled.
    return QFileDialog::getSaveFileName(owner(), caption, proposed, QStringLiteral("所有文件 (*)"),
                                        nullptr, QFileDialog::DontConfirmOverwrite);
}

QString QtPrompts::openFileName(const QString& caption, const QString& folder) {
    return QFileDialog::getOpenFileName(owner(), caption, folder, QStringLiteral("所有文件 (*)"));
}
