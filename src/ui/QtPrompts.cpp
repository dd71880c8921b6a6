#include "ui/QtPrompts.h"

#include "ui/FileChooser.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

namespace {
// Gives the keyboard focus back to the window a message or dialog belonged to: when it
// closes, a window manager may pass the focus to any other window of the program.
void returnFocus(const QPointer<QWidget>& owner) {
    if (owner && owner->isVisible())
        owner->activateWindow();
}

void runModal(QDialog& box) {
    const QPointer<QWidget> owner = box.parentWidget();
    box.exec();
    returnFocus(owner);
}
}  // namespace

QWidget* QtPrompts::owner() const {
    // A message belongs to the window the candidate is working in, so that it comes up
    // above that window: the last window of the chain of modal windows (each owned by the
    // one before, main window → log-in → confirmation → exam room), else the active
    // window. The chain is read from the windows themselves: the browser makes Qt recreate
    // a window's native handle, and its own list of modal windows can lose one on the way.
    QWidgetList modal;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isModal())
            modal << w;
    for (QWidget* candidate : modal) {
        const bool ownsAnother = std::any_of(modal.begin(), modal.end(), [&](QWidget* other) {
            for (QWidget* owner = other->parentWidget(); owner; owner = owner->parentWidget())
                if (owner == candidate)
                    return true;
            return false;
        });
        if (!ownsAnother) {
            // A window the last modal one owns (the statistics opened from a result window)
            // is where the candidate works when it is the active one.
            QWidget* active = QApplication::activeWindow();
            for (QWidget* owner = active ? active->parentWidget() : nullptr; owner;
                 owner = owner->parentWidget())
                if (owner == candidate)
                    return active;
            return candidate;
        }
    }
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return m_parent;
}

void QtPrompts::notice(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, Prompts::applicationTitle(), text, QMessageBox::NoButton,
                    owner());
    box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    runModal(box);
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
    if (buttons == Buttons::Ok) {
        box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        runModal(box);
        return true;
    }
    const bool okCancel = buttons == Buttons::OkCancel;
    QPushButton* accept = box.addButton(okCancel ? QStringLiteral("确定") : QStringLiteral("是"),
                                        QMessageBox::AcceptRole);
    QPushButton* reject = box.addButton(okCancel ? QStringLiteral("取消") : QStringLiteral("否"),
                                        QMessageBox::RejectRole);
    box.setDefaultButton(accept);
    box.setEscapeButton(reject);
    runModal(box);
    return box.clickedButton() == accept;
}

void QtPrompts::error(const QString& text) {
    QMessageBox box(QMessageBox::Critical, Prompts::applicationTitle(), text, QMessageBox::NoButton,
                    owner());
    box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    runModal(box);
}

QString QtPrompts::saveFileName(const QString& caption, const QString& proposed) {
    const QPointer<QWidget> parent = owner();
    FileChooser dialog(FileChooser::Mode::Save, caption, proposed, parent);
    dialog.exec();
    returnFocus(parent);
    return dialog.chosen();
}

QString QtPrompts::openFileName(const QString& caption, const QString& folder) {
    const QPointer<QWidget> parent = owner();
    FileChooser dialog(FileChooser::Mode::Open, caption, folder, parent);
    dialog.exec();
    returnFocus(parent);
    return dialog.chosen();
}
