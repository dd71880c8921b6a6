#pragma once

#include <QApplication>

class Prompts;

// The application object. Its one catch-all turns any error that a command did not handle
// into the general error box, so that no exception crosses the event loop and the program
// simply waits for the next action.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    void setPrompts(Prompts* prompts) { m_prompts = prompts; }
    bool notify(QObject* receiver, QEvent* event) override;

    // Environment the embedded browser needs before the application object exists.
    static void prepareEnvironment();

private:
    Prompts* m_prompts = nullptr;
};
