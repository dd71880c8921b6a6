#include "QtPrompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {
QString applicationTitle() {
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("明途题苑") : name;
}
}  // namespace

void QtPrompts::notice(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::NoButton, m_parent);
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
    QMessageBox box(boxIcon, caption, text, QMessageBox::NoButton, m_parent);
    if (buttons == Buttons::Ok) {
        box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        box.exec();
        return true;
    }
    const bool okCancel = buttons == Buttons::OkCancel;
    QPushButton* accept = box.addButton(okCancel ? QStringLiteral("确定") : QStringLiteral("是"),
                                        QMessageBox::AcceptRole);
    QPushButton* reject = box.addButton(okCancel ? QStringLiteral("取消") : QStringLiteral("否"),
                                        QMessageBox::RejectRole);
    box.setDefaultButton(accept);
    box.setEscapeButton(reject);
    box.exec();
    return box.clickedButton() == accept;
}

void QtPrompts::error(const QString& text) {
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::NoButton,
                    m_parent);
    box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    box.exec();
}

QString QtPrompts::saveFileName(const QString& caption, const QString& proposed) {
    return QFileDialog::getSaveFileName(m_parent, caption, proposed, QStringLiteral("所有文件 (*)"),
                                        nullptr, QFileDialog::DontConfirmOverwrite);
}

QString QtPrompts::openFileName(const QString& caption, const QString& folder) {
    return QFileDialog::getOpenFileName(m_parent, caption, folder, QStringLiteral("所有文件 (*)"));
}
