/*
 * Builds bank files for tests and reads them back. Source text becomes a bank through BankSource
 * and BankWriter, or the external sqlite3 shell writes one straight from SQL, and a temporary
 * program folder is laid out around a written bank. Afterwards a file can be read row by row
 * through the program's own Bank, or changed directly through the SQLite C API.
 */
#include "TestSupport.h"

#include "bank/Bank.h"
#include "bank/BankError.h"
#include "bank/BankSchema.h"
#include "bank/BankSource.h"
#include "bank/BankWriter.h"
#include "bank/SyntheticBank.h"

#include <sqlite3.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QUuid>

namespace TestSupport {

void writeBank(const QString& filePath, const QString& sourceText) {
    BankSource source;
    source.parse(sourceText, QStringLiteral("fixture"));
    // QFAIL only returns from this void helper, so a source with problems is never written; the
    // calling test itself carries on after the failure is recorded.
    if (!source.problems().isEmpty())
        QFAIL(qPrintable(source.problems().join(QLatin1Char('\n'))));
    BankContent content = source.content();
    // Only what the source leaves out is filled in: no declared types gives the standard ones, and
    // no counts line gives 2, 1, 1, 1.
    if (content.types.isEmpty())
        content.types = SyntheticBank::standardTypes();
    if (content.counts.isEmpty())
        content.counts = {2, 1, 1, 1};
    BankWriter::write(content, filePath);
}

void copyPictures(const QString& folder) {
    // MINGTU_PROGRAM_DIR is fixed at build time. Each file in its tp folder is copied by name, and
    // QFile::copy leaves a file that already exists at the target untouched.
    const QDir pictures(QStringLiteral(MINGTU_PROGRAM_DIR "/tp"));
    QDir(folder).mkpath(QStringLiteral("tp"));
    for (const QString& name : pictures.entryList(QDir::Files))
        QFile::copy(pictures.filePath(name), folder + QStringLiteral("/tp/") + name);
}

bool makeShellBank(const QString& filePath) {
    const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    // findExecutable searches PATH; no shell there gives false, which callers turn into a skipped
    // test.
    if (sqlite.isEmpty())
        return false;
    QProcess shell;
    shell.start(sqlite, {filePath});
    if (!shell.waitForStarted())
        return false;
    // The columns carry the designed types, but every inserted value is quoted text, so SQLite's
    // column affinity alone decides how each is stored. No table has a primary key.
    shell.write(R"(
create table tree (id int, parentid int, code int, nodename text, scbt text, ct text);
create table qtype (id int, code int, title text);
create table readtext (id int, treeid int, qtypeid int, content text, itemnum text, opnum int);
create table question (id int, readtextid int, content text, picurl text, answer text,
  explain text, itemnum int, scbt text, ct text, ct1 text, lx text);
create table opinion (id int, questionid int, code text, content text);
create table kemu (ID text, mz text);
create table geshu (kemugeshu text);
create table ts (fg text, txs text);
create table sj (tid text, lx text, alt text, tg text, tgid text, da text, tp text, xx text, tjda text);
create table fenshu (tx text, sts text, dd text);
insert into tree values ('10', '0', '1', 'Part', null, null);
insert into tree values ('11', '10', '2', 'Section', null, null);
insert into tree values ('12', '11', '3', 'Chapter', null, null);
insert into qtype values ('3', '1', 'Single');
insert into readtext values ('1', '12', '3', '', '1', '');
insert into question values ('5', '1', 'Stem', null, 'B', 'Why', '1', null, null, null, null);
insert into opinion values ('1', '5', 'A', 'a');
insert into opinion values ('2', '5', 'B', 'b');
insert into kemu values ('Shell', 'sh');
insert into geshu values ('1');
)");
    // Closing the write channel ends the shell's input so it can finish; success needs both a
    // finish and exit code 0.
    shell.closeWriteChannel();
    return shell.waitForFinished() && shell.exitCode() == 0;
}

QString bankRows(const QString& filePath) {
    try {
        // A fresh UUID-based name on each call means no two calls hand Bank the same name.
        Bank bank(QStringLiteral("rows-") + QUuid::createUuid().toString(QUuid::Id128));
        bank.open(filePath);
        QString rows;
        for (const BankSchema::Table& table : BankSchema::tables()) {
            rows += table.name + QLatin1Char('\n');
            // Columns come from BankSchema rather than *, so the text covers only designed columns
            // in their designed order, and rowid order makes it repeatable.
            QSqlQuery q = bank.exec(QStringLiteral("select %1 from %2 order by rowid")
                                        .arg(table.columns.join(','), table.name));
            while (q.next()) {
                QStringList values;
                for (int i = 0; i < table.columns.size(); ++i)
                    values << Bank::text(q, i);
                rows += values.join(QLatin1Char('|')) + QLatin1Char('\n');
            }
        }
        return rows;
    } catch (const BankError&) {
        return {};
    }
}

void rawSql(const QString& filePath, const QString& sql) {
    sqlite3* db = nullptr;
    // sqlite3_open creates the file when it is missing.
    QVERIFY(sqlite3_open(filePath.toUtf8().constData(), &db) == SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    // The message is copied before sqlite3_free, and the database is closed before the check, so a
    // failed check still leaves no connection open.
    const QString error = message ? QString::fromUtf8(message) : QString();
    sqlite3_free(message);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(error));
}

QString hostPagePath() {
    return QStringLiteral(MINGTU_SOURCE_DIR "/assets/ty.html");
}

// The layout is root/ty.html, the pictures in root/tp, and the bank at root/Data/med.mdb.
QString makeProgramFolder(QTemporaryDir& dir, const QString& sourceText) {
    const QString root = dir.path();
    QDir(root).mkpath(QStringLiteral("Data"));
    QFile::copy(hostPagePath(), root + QStringLiteral("/ty.html"));
    copyPictures(root);
    writeBank(root + QStringLiteral("/Data/med.mdb"), sourceText);
    return root;
}

}  // namespace TestSupport
