#pragma once

#include "examroom/ExamScreen.h"

class ConfirmScreen;
class QLabel;
class QLineEdit;
class QPushButton;

// The log-in screen: the admission-ticket number (any text lets the candidate in).
class LoginScreen : public ExamScreen {
    Q_OBJECT
public:
    explicit LoginScreen(QWidget* parent = nullptr);
    // The confirmation screen that 登陆考场 opens; it should be a child of this screen, so
    // that the window manager keeps it, and the exam room it opens, above this one.
    void setConfirmScreen(ConfirmScreen* confirm) { m_confirm = confirm; }

    QLineEdit* ticket() const { return m_ticket; }
    QPushButton* loginButton() const { return m_login; }
    QPushButton* exitButton() const { return m_exit; }

protected:
    void place(int c) override;
    void showEvent(QShowEvent* event) override;

private:
    ConfirmScreen* m_confirm = nullptr;
    QLabel* m_title;
    QLabel* m_panel;
    QLabel* m_ticketLabel;
    QLineEdit* m_ticket;
    QPushButton* m_login;
    QPushButton* m_exit;
    QLabel* m_seat;
    QLabel* m_status;
};
