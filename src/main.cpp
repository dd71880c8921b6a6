/*
 * Prepares the environment before the application object exists, then runs the main window over
 * one bank and one prompts object.
 */
#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/QtPrompts.h"
#include "bank/Bank.h"

int main(int argc, char** argv) {
    Application::prepareEnvironment();
    Application app(argc, argv);

    Bank bank;
    QtPrompts prompts;
    app.setPrompts(&prompts);

    MainWindow window(bank, prompts);
    prompts.setParent(&window);
    window.show();
    return app.exec();
}
