#pragma once

#include <QString>

// The folder of the running program and every file the program keeps beside itself.
//
// Names in the bank and in the window design are written the way they were on a
// system that ignores letter case and uses "\" ("kstk-1.jpg" beside "KSTK-2.jpg",
// "Data/med.mdb" beside "/data/med.mdb"). On a case-sensitive file system each path
// component is therefore looked up without regard to case.
class ProgramFolder {
public:
    // The program folder: the executable's directory, unless a test or tool set another.
    static QString root();
    static void setRoot(const QString& folder);

    // Resolves a name relative to the program folder. A leading separator is ignored and
    // "\" counts as a separator. Components that exist under another letter case are
    // replaced by the name found on disk; components that do not exist are kept as
    // written, so the result can also be used to create a file.
    static QString path(const QString& relative);

    // The same lookup below any folder.
    static QString resolve(const QString& folder, const QString& relative);
};
