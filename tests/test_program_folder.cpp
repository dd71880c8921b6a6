/*
 * Checks that ProgramFolder::path maps names written with any letter case, a leading slash, "./"
 * or backslashes onto the files really present under the root given to setRoot, and that names it
 * cannot find keep the spelling they were written with. initTestCase builds a temporary tree of
 * empty files in mixed case before any lookup runs. Clearing the root makes root() fall back to
 * the executable's folder.
 */
#include "core/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Names written for a case-blind system must reach their files on a case-sensitive one.
class TestProgramFolder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        const QDir root(m_dir.path());
        root.mkpath(QStringLiteral("tp"));
        root.mkpath(QStringLiteral("Data"));
        for (const char* name : {"tp/kstk-1.jpg", "tp/KSTK-2.jpg", "Data/med.mdb", "pic/a.png"}) {
            // The pic folder is not made above, so each file's parent folder is created before the
            // file is opened.
            root.mkpath(QFileInfo(root.filePath(QString::fromLatin1(name))).path());
            QFile file(root.filePath(QString::fromLatin1(name)));
            // Opening for writing is what creates the empty file; it is closed when the loop's
            // QFile goes out of scope.
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        ProgramFolder::setRoot(m_dir.path());
    }

    void resolves_data() {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("onDisk");
        QTest::newRow("exact") << "tp/kstk-1.jpg"
                               << "tp/kstk-1.jpg";
        QTest::newRow("leading slash, other case") << "/tp/KSTK-1.jpg"
                                                   << "tp/kstk-1.jpg";
        QTest::newRow("sibling in capitals") << "/tp/kstk-2.jpg"
                                             << "tp/KSTK-2.jpg";
        QTest::newRow("folder in capitals") << "Data/med.mdb"
                                            << "Data/med.mdb";
        QTest::newRow("folder in small letters") << "/data/med.mdb"
                                                 << "Data/med.mdb";
        QTest::newRow("backslashes") << "\\DATA\\MED.MDB"
                                     << "Data/med.mdb";
        QTest::newRow("picture of the bank") << "./PIC/A.PNG"
                                             << "pic/a.png";
        QTest::newRow("missing file keeps its name") << "tp/new.jpg"
                                                     << "tp/new.jpg";
        QTest::newRow("missing folder keeps the rest") << "NoSuch/Thing.txt"
                                                       << "NoSuch/Thing.txt";
    }
    void resolves() {
        QFETCH(QString, written);
        QFETCH(QString, onDisk);
        // Expected paths go through cleanPath so the root and the on-disk name join the same way
        // path() returns them.
        QCOMPARE(ProgramFolder::path(written), QDir::cleanPath(m_dir.path() + "/" + onDisk));
    }

    void defaultsToTheExecutablesFolder() {
        ProgramFolder::setRoot(QString());
        QCOMPARE(ProgramFolder::root(), QCoreApplication::applicationDirPath());
        // The root is static state shared by every test, so the temporary folder is put back after
        // the check.
        ProgramFolder::setRoot(m_dir.path());
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "test_program_folder.moc"
