#pragma once

#include <QString>
#include <QTemporaryDir>

class Bank;

namespace TestSupport {

// Builds a bank file from source text (the data/README.md format); the standard question
// types are added unless the text declares its own. Fails the test on a source problem.
void writeBank(const QString& filePath, const QString& sourceText);

// A temporary program folder with the host page and a bank built from `sourceText`
// at Data/med.mdb. Returns the folder's path.
QString makeProgramFolder(QTemporaryDir& dir, const QString& sourceText);

// Copies the interface pictures of the built program folder into `folder`/tp.
void copyPictures(const QString& folder);

// A bank made by the sqlite3 shell: the designed column types, every value written as
// text, no keys. One part,
// section and chapter (ids 10, 11, 12) with one question. False when there is no shell.
bool makeShellBank(const QString& filePath);

// Every row of every designed table of the bank at `filePath`, in rowid order, as text:
// two banks with the same rows give the same text. Opens the file as the program would,
// so a crashed writer's journal is rolled back first. Empty when the file is no bank.
QString bankRows(const QString& filePath);

// Runs SQL on a file directly through SQLite, around every safeguard of the program's own
// connection (for making hostile files). Fails the test on an error.
void rawSql(const QString& filePath, const QString& sql);

// The host page shipped with the program.
QString hostPagePath();

}  // namespace TestSupport
