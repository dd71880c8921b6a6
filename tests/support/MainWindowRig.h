#pragma once

#include "ScriptedPrompts.h"
#include "app/MainWindow.h"
#include "bank/Bank.h"
#include "core/ProgramFolder.h"

#include <memory>

// A main window as the program makes it at start, on a program folder the test prepared,
// with scripted prompts. The window goes before the bank it reads.
struct MainWindowRig {
    explicit MainWindowRig(const QString& programFolder) {
        ProgramFolder::setRoot(programFolder);
        window = std::make_unique<MainWindow>(bank, prompts);
    }

    Bank bank;
    ScriptedPrompts prompts;
    std::unique_ptr<MainWindow> window;
};
