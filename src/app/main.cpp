#include "app/Application.h"
#include "app/MainWindow.h"
#include "bank/Bank.h"
#include "core/DataFolder.h"
#include "core/SingleInstance.h"
#include "examroom/ConfirmScreen.h"
#include "examroom/LoginScreen.h"
#include "examroom/ParameterWindow.h"
#include "pages/WrongQuestionList.h"
#include "services/BankCopyWindow.h"
#include "services/BankFiles.h"
#include "services/FeedbackSender.h"
#include "services/FeedbackWindow.h"
#include "services/ServiceAddresses.h"
#include "ui/QtPrompts.h"

#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    Application::prepareEnvironment();
    Application app(argc, argv);

    QtPrompts prompts;
    app.setPrompts(&prompts);
    // Installed for everyone, the candidate's bank lives in their own data folder; without it
    // nothing the candidate does could be kept.
    QString problem;
    if (!DataFolder::prepare(&problem)) {
        prompts.notice(problem);
        return 1;
    }

    // One copy of the program per bank: a second start brings the first to the front.
    SingleInstance instance(DataFolder::path(QStringLiteral("Data")));
    if (!instance.claim())
        return 0;
    BankFiles::removeStaleTemporaries(DataFolder::path(QStringLiteral("Data/med.mdb")));

    Bank bank;

    MainWindow window(bank, prompts);
    prompts.setParent(&window);

    // The other windows, created once and reused.
    // The entry screens form a chain of owners: main window, log-in, confirmation, and the
    // exam room the confirmation opens, each kept above the one before.
    LoginScreen login(&window);
    ConfirmScreen confirm(bank, prompts, &login);
    login.setConfirmScreen(&confirm);
    ParameterWindow parameters(bank, prompts, &window);
    window.setExamEntry(&parameters, &login);
    OdbcFeedbackSender feedbackSender(ServiceAddresses::feedbackServer());
    FeedbackWindow feedback(prompts, feedbackSender, &window);
    window.setFeedbackWindow(&feedback);
    WrongQuestionList wrongQuestions(bank, &window);
    window.setWrongQuestionList(&wrongQuestions);
    BankCopyWindow backup(BankCopyWindow::Mode::Backup, bank, prompts, &window);
    BankCopyWindow restore(BankCopyWindow::Mode::Restore, bank, prompts, &window);
    window.setBackupWindows(&backup, &restore);
    // For the start-up benchmark: leave as soon as the first chapter page is complete.
    if (qEnvironmentVariableIsSet("MINGTU_QUIT_AFTER_FIRST_PAGE")) {
        QObject::connect(&window, &MainWindow::pageBuilt, &app, [&] {
            std::printf("first page complete after %lld ms\n", sinceStart.elapsed());
            std::fflush(stdout);
            app.quit();
        });
    }
    QObject::connect(&instance, &SingleInstance::activationRequested, &window, [&window] {
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
        window.show();
        window.raise();
        window.activateWindow();
    });
    window.show();
    return app.exec();
}
