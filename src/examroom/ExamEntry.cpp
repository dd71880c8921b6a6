#include "examroom/ExamEntry.h"

#include "examroom/LoginScreen.h"
#include "examroom/ParameterWindow.h"

ExamEntry::ExamEntry(QWidget* window) : QObject(window), m_window(window) {}

void ExamEntry::setWindows(ParameterWindow* parameters, LoginScreen* login) {
    m_parameters = parameters;
    m_login = login;
}

void ExamEntry::run() {
    if (!m_parameters || !m_login)
        return;
    m_flag = true;
    m_parameters->exec();
    if (!m_parameters->proceed())
        return;
    m_login->exec();
    m_flag = false;
    // The exam room and the entry screens are gone: the candidate is back in the main window.
    m_window->raise();
    m_window->activateWindow();
}
