#pragma once

#include <QObject>

class LoginScreen;
class ParameterWindow;
class QWidget;

// The way into the exam room from the main window: the parameters, then the chain of entry
// screens; afterwards the main window is in front again.
class ExamEntry : public QObject {
    Q_OBJECT
public:
    // `window`: the main window the candidate comes back to.
    explicit ExamEntry(QWidget* window);

    void setWindows(ParameterWindow* parameters, LoginScreen* login);
    void run();
    // True while the entry runs, and after a parameters window closed without 进 入 until
    // the main window's next show step clears it.
    bool flag() const { return m_flag; }
    void clearFlag() { m_flag = false; }

private:
    QWidget* m_window;
    ParameterWindow* m_parameters = nullptr;
    LoginScreen* m_login = nullptr;
    bool m_flag = false;
};
