/*
 * Sets the busy cursor on the owner when the box is built and takes it off when the box is
 * destroyed, which dismiss() puts off until the running event ends.
 */
#include "ui/WaitDialog.h"

#include "ui/Prompts.h"

WaitDialog::WaitDialog(const QString& text, QWidget* owner)
    : QProgressDialog(text, QStringLiteral("取消"), 0, 0, owner), m_owner(owner) {
    setObjectName(QStringLiteral("waitDialog"));
    setWindowTitle(Prompts::applicationTitle());
    setWindowModality(Qt::WindowModal);
    setAutoClose(false);
    setAutoReset(false);
    setMinimumDuration(0);
    setMinimumWidth(360);
    if (m_owner)
        m_owner->setCursor(Qt::BusyCursor);
}

WaitDialog::~WaitDialog() {
    if (m_owner)
        m_owner->unsetCursor();
}

void WaitDialog::dismiss(WaitDialog*& dialog) {
    if (!dialog)
        return;
    dialog->hide();
    dialog->deleteLater();
    dialog = nullptr;
}
