#pragma once

#include <QString>

// Where the program keeps the files it writes: the candidate's bank (Data/med.mdb), the copy
// kept by a restore (Data/med.mdb.bak), the one-copy lock, an index built beside the bank,
// and the last downloaded release date (tmp.ini).
//
// Run from a folder the candidate may write (the build's program folder, a copy on a stick),
// that is the program folder itself, exactly as it always was. Installed for everyone, the
// program folder belongs to the administrator; each candidate then keeps these files in
// their own data folder, and the bank there starts as a copy of the one that ships.
//
// Files that ship with the program (pictures, host page, help, predate.ini) stay in the
// program folder and are found through ProgramFolder.
class DataFolder {
public:
    // The folder that holds the written files.
    static QString root();

    // Resolves a written file's name below root(), the same way ProgramFolder does.
    static QString path(const QString& relative);

    // The candidate's own data folder, used when the program folder is not writable; empty
    // when the candidate has no home folder (HOME unset) and no data home of their own.
    static QString userFolder();

    // Whether the program may keep its written files in `folder`: the folder and its Data
    // folder (where the bank writes its journal) can be written by this user, and their
    // owner's write bit is set, so that an administrator starting the program from a folder
    // made read-only does not write there either.
    static bool isWritable(const QString& folder);

    // Makes the candidate's data folder ready at start: creates it when needed, and copies the
    // shipped bank there the first time. A bank already there is never replaced. False when
    // the folder or the first copy cannot be made, or there is no such folder (no HOME), with
    // a message for the candidate that names the folder.
    static bool prepare(QString* message);
};
