// A small program around the real backup, restore and single-copy code, for tests that
// kill a real process at a chosen system call or start it twice.
//
//   bank_files_driver backup <bank> <target>
//   bank_files_driver restore <bank> <source>
//   bank_files_driver hold <data folder>     prints "first" and waits to be called to the
//                                             front ("front"), or prints "second" and ends
#include "bank/Bank.h"
#include "bank/BankError.h"
#include "core/SingleInstance.h"
#include "services/BankFiles.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("hold")) {
        SingleInstance instance(args.at(2));
        if (!instance.claim()) {
            std::puts("second");
            return 3;
        }
        QObject::connect(&instance, &SingleInstance::activationRequested, &app, [] {
            std::puts("front");
            std::fflush(stdout);
            QCoreApplication::quit();
        });
        std::puts("first");
        std::fflush(stdout);
        return app.exec();
    }
    if (args.size() != 4)
        return 2;
    try {
        Bank bank;
        bank.open(args.at(2));
        QString error;
        const bool done = args.at(1) == QLatin1String("backup")
                              ? BankFiles::backup(bank, args.at(3), &error)
                              : BankFiles::restore(bank, args.at(3), &error);
        if (!done)
            std::fprintf(stderr, "%s\n", qPrintable(error));
        return done ? 0 : 1;
    } catch (const BankError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
}
