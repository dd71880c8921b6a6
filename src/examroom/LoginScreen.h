#pragma once

#include "ExamScreen.h"

class ConfirmScreen;
class QLabel;
class QLineEdit;
class QPushButton;

// The log-in screen: the admission-ticket number (any text lets the candidate in).
class LoginScreen : public ExamScreen {
    Q_OBJECT
public:
    LoginScreen(ConfirmScreen& confirm, QWidget* parent = nullptr);

    QLineEdit* ticket() const { return m_ticket; }
    QPushButton* loginButton() const { return m_login; }
    QPushButton* exitButton() const { return m_exit; }

protected:
    void place(int c) override;

private:
    ConfirmScreen& m_confirm;
    QLabel* m_title;
    QLabel* m_panel;
    QLabel* m_ticketLabel;
    QLineEdit* m_ticket;
    QPushButton* m_login;
    QPushButton* m_exit;
    QLabel* m_seat;
    QLabel* m_status;
};
