/*
 * Runs the bank tool as a separate process and checks its check, build, synthetic and export
 * commands by exit code and message text. run() starts the tool, waits for it to end and returns
 * its exit code and decoded output. Tests that change a bank first copy the sample bank into a
 * QTemporaryDir and edit that copy through Bank. The last test opens the sample bank directly and
 * asserts minimum contents with SQL counts.
 */
#include "TestSupport.h"
#include "bank/Bank.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The authors' tool, run as they run it, and the sample bank it builds.
class TestBanktool : public QObject {
    Q_OBJECT
private:
    // Holds what one run produced. On timeout exitCode is -1 and err holds a fixed message, so the
    // test fails on its comparisons instead of hanging.
    struct Result {
        int exitCode;
        QString out;
        QString err;
    };
    // Each run gets at most 60 seconds. Both streams are read only after the process has ended, in
    // one piece, and decoded as UTF-8. A tool that fails to start also makes waitForFinished
    // return false, so it yields the same -1 result.
    Result run(const QStringList& args) {
        QProcess tool;
        tool.start(QStringLiteral(MINGTU_BANKTOOL), args);
        if (!tool.waitForFinished(60000))
            return {-1, {}, QStringLiteral("did not finish")};
        return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
                QString::fromUtf8(tool.readAllStandardError())};
    }

    // The path is joined at compile time by concatenating the MINGTU_PROGRAM_DIR literal with the
    // relative part.
    QString sampleBank() const { return QStringLiteral(MINGTU_PROGRAM_DIR "/Data/med.mdb"); }

private slots:
    void checksTheSampleBank() {
        const Result r = run({QStringLiteral("check"), sampleBank()});
        QCOMPARE(r.exitCode, 0);
        // Success is reported on stdout. On failure both streams are printed to show why.
        QVERIFY2(r.out.contains(QStringLiteral(": ok, ")), qPrintable(r.out + r.err));
    }

    void rejectsABrokenBank() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("broken.mdb"));
        QVERIFY(QFile::copy(sampleBank(), path));
        {
            // The Bank lives in its own block, so it goes out of scope before the tool opens the
            // same file. Answer 'Z' names no option of question 7, so the tool must report it with
            // that id and count exactly one problem.
            Bank bank(QStringLiteral("break"));
            bank.open(path);
            bank.exec(QStringLiteral("update question set answer='Z' where id=7"));
        }
        const Result r = run({QStringLiteral("check"), path});
        // Problems are reported on stderr, and the exit code is 1.
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("question id=7: answer \"Z\" names Z")),
                 qPrintable(r.err));
        QVERIFY(r.err.contains(QStringLiteral("1 problem(s) found")));
    }

    void refusesBadSourcesWithoutWritingABank() {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("src/bank"));
        QFile source(dir.filePath(QStringLiteral("src/bank/a.txt")));
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write(
            "[part] P\n[section] S\n[chapter] C\n[group 3]\nq: stem\nA: a\nanswer: A\nnonsense\n");
        source.close();
        const QString target = dir.filePath(QStringLiteral("out.mdb"));
        const Result r =
            run({QStringLiteral("build"), dir.filePath(QStringLiteral("src")), target});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("a.txt:8: not a directive")), qPrintable(r.err));
        // A rejected build must leave nothing at the target path.
        QVERIFY(!QFile::exists(target));
    }

    void makesSyntheticBanks() {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("big.mdb"));
        const Result r =
            run({QStringLiteral("synthetic"), QStringLiteral("120"), QStringLiteral("7"), target});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains(QStringLiteral("ok, 120 chapters, 840 questions")),
                 qPrintable(r.out + r.err));
    }

    void exportsAChapterAsOneHtmlFile() {
        QTemporaryDir dir;
        const QString bankPath = dir.filePath(QStringLiteral("bank.mdb"));
        QVERIFY(QFile::copy(sampleBank(), bankPath));
        {
            Bank bank(QStringLiteral("favourites"));
            bank.open(bankPath);
            // Marks only question 2 as a favourite in the copy. The favourites view below must
            // then show it and leave out question 1.
            bank.exec(QStringLiteral("update question set scbt='1' where id=2"));
        }
        const QString host = TestSupport::hostPagePath();
        // Exports chapter 3 into "<view>.html" in the temp dir. Returns the Result paired with the
        // file's text, or with an empty string if the file could not be opened.
        const auto exportView = [&](const QString& view) {
            const QString target = dir.filePath(view + QStringLiteral(".html"));
            const Result r =
                run({QStringLiteral("export"), bankPath, QStringLiteral("3"), host, target, view});
            QFile file(target);
            return std::make_pair(
                r, file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString());
        };

        const auto [all, page] = exportView(QStringLiteral("all"));
        QCOMPARE(all.exitCode, 0);
        QVERIFY(page.startsWith(QStringLiteral("<!DOCTYPE html>")));
        QVERIFY(page.contains(QStringLiteral("function xsda(")));
        // The fragments sit at the end of the body, as the program appends them.
        const qsizetype first = page.indexOf(QStringLiteral("&nbsp <b>"));
        // The first fragment marker must come after <body>, and the last <hr> before </body>.
        QVERIFY(first > page.indexOf(QStringLiteral("<body>")));
        QVERIFY(page.indexOf(QStringLiteral("</body>")) > page.lastIndexOf(QStringLiteral("<hr>")));
        QVERIFY(page.contains(QStringLiteral("<span  id ='fan1'>1. ")));

        const auto [favourites, favouritePage] = exportView(QStringLiteral("favourites"));
        QCOMPARE(favourites.exitCode, 0);
        // In the favourites view question 2 is numbered 1, and its button carries the caption for
        // removing a favourite.
        QVERIFY(favouritePage.contains(QStringLiteral("<span  id ='fan2'>1. ")));
        QVERIFY(!favouritePage.contains(QStringLiteral("id ='fan1'")));
        QVERIFY(favouritePage.contains(QStringLiteral("value=\"取消收藏\"")));

        // No chapter has id 99999, and the view argument is left out. The tool must still fail
        // with exit code 1 and name the id.
        const Result missing = run({QStringLiteral("export"), bankPath, QStringLiteral("99999"),
                                    host, dir.filePath(QStringLiteral("none.html"))});
        QCOMPARE(missing.exitCode, 1);
        QVERIFY(missing.err.contains(QStringLiteral("no chapter with id 99999")));
    }

    // The sample bank is enough for a real paper and for every kind of page.
    void sampleBankHasWhatAPaperNeeds() {
        Bank bank(QStringLiteral("sample"));
        bank.open(sampleBank());
        // Each query must return a single integer, which Bank::integer reads.
        auto count = [&](const char* sql) { return bank.integer(QString::fromUtf8(sql)); };
        QVERIFY(count("select count(*) from tree where code=1") >= 2);
        QVERIFY(
            count("select count(*) from tree s join tree p on s.parentid=p.id where p.code=1") >=
            6);
        QVERIFY(count("select count(*) from tree c join tree s on c.parentid=s.id join tree p"
                      " on s.parentid=p.id where p.code=1") >= 20);
        QVERIFY(count("select count(*) from question q join readtext r on q.readtextid=r.id"
                      " where r.qtypeid in (3,4,5)") >= 80);
        QVERIFY(count("select count(*) from question q join readtext r on q.readtextid=r.id"
                      " where r.qtypeid in (6,7,8,9)") >= 40);
        QVERIFY(count("select count(*) from readtext where qtypeid=10") >= 8);
        QVERIFY(count("select count(*) from readtext where qtypeid=11") >= 8);
        QCOMPARE(
            count("select count(*) from readtext r where qtypeid in (10,11) and"
                  " (select count(*) from question q where q.readtextid=r.id) not between 3 and 5"),
            0);
        QVERIFY(count("select count(*) from readtext where qtypeid in (12,13)") >= 2);
        // The comparison yields 1 when true, so this asserts every question id is below 10000.
        QCOMPARE(count("select max(id) < 10000 from question"), 1);
        // The stored total in geshu must equal the actual number of question rows.
        QCOMPARE(count("select kemugeshu from geshu"), count("select count(*) from question"));
        QCOMPARE(count("select count(*) from ts"), 4);
        // The counts of the paper can be filled from the pools.
        QVERIFY(count("select txs from ts limit 1 offset 2") <=
                count("select count(*) from readtext where qtypeid=10"));
        // Both tables must be empty. Since counts cannot be negative, a sum of zero means each one
        // is zero.
        QCOMPARE(count("select count(*) from sj") + count("select count(*) from fenshu"), 0);

        QSqlQuery pictures =
            bank.exec(QStringLiteral("select picurl from question where trim(picurl) <> ''"));
        int found = 0;
        while (pictures.next()) {
            ++found;
            // picurl is relative to the program folder, and every picture named in the bank must
            // exist there.
            const QString path = QStringLiteral(MINGTU_PROGRAM_DIR "/") + Bank::text(pictures, 0);
            QVERIFY2(QFile::exists(path), qPrintable(path));
        }
        // At least two questions must carry pictures, so the loop above actually checks something.
        QVERIFY(found >= 2);
    }
};

QTEST_GUILESS_MAIN(TestBanktool)
#include "test_banktool.moc"
