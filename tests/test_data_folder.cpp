#include "TestSupport.h"
#include "bank/Bank.h"
#include "bank/BankSchema.h"
#include "core/DataFolder.h"
#include "core/ProgramFolder.h"
#include "services/BankFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Installed for everyone, the program folder is the administrator's: what the candidate writes
// must then land in the candidate's own data folder, while a program folder the candidate may
// write keeps everything beside the program as before. The read-only program folders here are
// real folders without write permission (and without their owner's write bit, which stops the
// program even when an administrator starts it).
namespace {
const char kBank[] = "subject: 科目 | km\n[part] P\n[section] S\n[chapter] C\n";

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void makeReadOnly(const QString& folder) {
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                              QFile::ExeGroup | QFile::ReadOther |
                                              QFile::ExeOther));
}

void makeWritable(const QString& folder) {
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                      QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::ExeOther);
}

// Every file below `folder`, with its contents, to prove that a folder was left alone.
QMap<QString, QByteArray> snapshot(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), readAll(path));
    }
    return files;
}
}  // namespace

class TestDataFolder : public QObject {
    Q_OBJECT
private:
    QString program() const { return m_dir->filePath(QStringLiteral("opt/mingtu")); }
    QString user() const { return m_dir->filePath(QStringLiteral("home/.local/share/mingtu")); }

private slots:
    void initTestCase() {
        // The program's own name decides the name of the candidate's data folder.
        QCoreApplication::setApplicationName(QStringLiteral("mingtu"));
    }

    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        writeFile(program() + QStringLiteral("/Data/med.mdb"), "the shipped bank");
        writeFile(program() + QStringLiteral("/predate.ini"), "[File1]\nDate=2026-12-01\n");
        qputenv("XDG_DATA_HOME", m_dir->filePath(QStringLiteral("home/.local/share")).toUtf8());
        ProgramFolder::setRoot(program());
    }

    void cleanup() {
        // Writable again, so that the temporary folder can be removed by any user.
        QDirIterator it(m_dir->path(), QDir::Dirs | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        makeWritable(m_dir->path());
        while (it.hasNext())
            makeWritable(it.next());
        m_dir.reset();
        ProgramFolder::setRoot(QString());
        qunsetenv("XDG_DATA_HOME");
    }

    void whereWrittenFilesLive_data() {
        QTest::addColumn<QString>("readOnly");
        QTest::addColumn<bool>("inUserFolder");
        QTest::newRow("writable program folder") << QString() << false;
        QTest::newRow("read-only program folder") << QStringLiteral(".") << true;
        // The bank writes its journal beside itself, so its folder decides as well.
        QTest::newRow("read-only Data folder") << QStringLiteral("Data") << true;
    }
    void whereWrittenFilesLive() {
        QFETCH(QString, readOnly);
        QFETCH(bool, inUserFolder);
        if (!readOnly.isEmpty())
            makeReadOnly(QDir(program()).filePath(readOnly));
        const QMap<QString, QByteArray> shipped = snapshot(program());

        QString message;
        QVERIFY2(DataFolder::prepare(&message), qPrintable(message));
        QVERIFY2(DataFolder::prepare(&message), qPrintable(message));

        const QString expected = inUserFolder ? user() : program();
        QCOMPARE(DataFolder::root(), expected);
        for (const char* name :
             {"Data/med.mdb", "Data/med.mdb.bak", "Data/mingtu.lock", "Data/search.idx", "tmp.ini"})
            QCOMPARE(DataFolder::path(QLatin1String(name)), expected + "/" + QLatin1String(name));
        // What ships is always read from the program folder.
        QCOMPARE(ProgramFolder::path(QStringLiteral("predate.ini")),
                 program() + QStringLiteral("/predate.ini"));

        // The program folder is left exactly as it shipped; the candidate's folder holds a copy
        // of the shipped bank, and exists only when it is needed.
        QCOMPARE(snapshot(program()), shipped);
        if (inUserFolder) {
            QCOMPARE(readAll(user() + QStringLiteral("/Data/med.mdb")),
                     QByteArray("the shipped bank"));
            QCOMPARE(snapshot(user()).keys(), QStringList{QStringLiteral("Data/med.mdb")});
        } else {
            QVERIFY(!QFileInfo::exists(user()));
        }
    }

    // The candidate's bank holds their whole history: a later start, even of a newer release
    // with another shipped bank, never replaces it, whatever the letter case of its name.
    void candidatesBankIsNeverReplaced_data() {
        QTest::addColumn<QString>("existing");
        QTest::newRow("as the program names it") << QStringLiteral("Data/med.mdb");
        QTest::newRow("in another letter case") << QStringLiteral("DATA/Med.MDB");
    }
    void candidatesBankIsNeverReplaced() {
        QFETCH(QString, existing);
        writeFile(user() + "/" + existing, "the candidate's bank");
        writeFile(program() + QStringLiteral("/Data/med.mdb"), "a newer shipped bank");
        makeReadOnly(program());

        QString message;
        QVERIFY2(DataFolder::prepare(&message), qPrintable(message));
        QCOMPARE(DataFolder::path(QStringLiteral("Data/med.mdb")), user() + "/" + existing);
        QCOMPARE(snapshot(user()).keys(), QStringList{existing});
        QCOMPARE(readAll(user() + "/" + existing), QByteArray("the candidate's bank"));
    }

    // A folder that cannot be made is told at start, by name; nothing is written anywhere.
    void userFolderCannotBeMade_data() {
        QTest::addColumn<QString>("fileInTheWay");
        QTest::addColumn<QString>("named");
        QTest::newRow("a file where the data home should be")
            << QStringLiteral("home/.local") << QStringLiteral("home/.local/share/mingtu");
        QTest::newRow("a file where the Data folder should be")
            << QStringLiteral("home/.local/share/mingtu/Data")
            << QStringLiteral("home/.local/share/mingtu");
    }
    void userFolderCannotBeMade() {
        QFETCH(QString, fileInTheWay);
        QFETCH(QString, named);
        writeFile(m_dir->filePath(fileInTheWay), "not a folder");
        makeReadOnly(program());
        const QMap<QString, QByteArray> shipped = snapshot(program());

        QString message;
        QVERIFY(!DataFolder::prepare(&message));
        QVERIFY2(message.startsWith(QStringLiteral("无法创建数据文件夹")), qPrintable(message));
        QVERIFY2(message.contains(m_dir->filePath(named)), qPrintable(message));
        QCOMPARE(snapshot(program()), shipped);
        QCOMPARE(readAll(m_dir->filePath(fileInTheWay)), QByteArray("not a folder"));
    }

    // Without HOME there is no folder of the candidate's own: a read-only program folder is
    // then refused with a message naming it, and nothing is made at the file system's root.
    // With a writable program folder, or a data home set, the program runs as ever.
    void withoutHome_data() {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("dataHome");
        QTest::addColumn<bool>("prepared");
        QTest::newRow("read-only program folder") << true << false << false;
        QTest::newRow("writable program folder") << false << false << true;
        QTest::newRow("read-only program folder, data home set") << true << true << true;
    }
    void withoutHome() {
        QFETCH(bool, readOnly);
        QFETCH(bool, dataHome);
        QFETCH(bool, prepared);
        const QByteArray home = qgetenv("HOME");
        qunsetenv("HOME");
        if (!dataHome)
            qunsetenv("XDG_DATA_HOME");
        if (readOnly)
            makeReadOnly(program());
        const QMap<QString, QByteArray> shipped = snapshot(program());
        const bool rootFolderBefore = QFileInfo::exists(QStringLiteral("/.local/share/mingtu"));

        QString message;
        const bool done = DataFolder::prepare(&message);
        if (!home.isNull())
            qputenv("HOME", home);
        QCOMPARE(done, prepared);
        if (!prepared) {
            QCOMPARE(message,
                     QStringLiteral("程序文件夹是只读的：\n%1\n而环境变量 HOME 没有设置，找不到您"
                                    "自己的数据文件夹，答题记录无法保存。\n请设置 HOME 后重新启动"
                                    "本软件。")
                         .arg(program()));
            QCOMPARE(snapshot(program()), shipped);
        } else {
            QCOMPARE(DataFolder::root(), dataHome ? user() : program());
        }
        QCOMPARE(QFileInfo::exists(QStringLiteral("/.local/share/mingtu")), rootFolderBefore);
    }

    // A shipped bank under another letter case is still the one copied.
    void shippedBankInAnotherCase() {
        QVERIFY(QDir(program()).rename(QStringLiteral("Data"), QStringLiteral("data")));
        QVERIFY(QFile::rename(program() + QStringLiteral("/data/med.mdb"),
                              program() + QStringLiteral("/data/MED.MDB")));
        makeReadOnly(program());
        QVERIFY(DataFolder::prepare(nullptr));
        QCOMPARE(readAll(user() + QStringLiteral("/Data/med.mdb")), QByteArray("the shipped bank"));
    }

    // The real bank opened where the program opens it: a restore keeps its previous bank in the
    // candidate's folder, and the shipped bank is untouched.
    void restoreWritesOnlyTheCandidatesFolder() {
        TestSupport::writeBank(program() + QStringLiteral("/Data/med.mdb"),
                               QString::fromUtf8(kBank));
        makeReadOnly(program());
        const QMap<QString, QByteArray> shipped = snapshot(program());
        QVERIFY(DataFolder::prepare(nullptr));

        const QString backup = m_dir->filePath(BankFiles::proposedBackupName(QDate(2026, 12, 12)));
        TestSupport::writeBank(backup,
                               QStringLiteral("subject: 另一科目 | ling\n[part] Q\n[section] S\n"
                                              "[chapter] C\n"));
        {
            Bank bank;
            BankSchema::openQuestionBank(bank, DataFolder::path(QStringLiteral("Data/med.mdb")));
            QString error;
            QVERIFY2(BankFiles::restore(bank, backup, &error), qPrintable(error));
        }
        QCOMPARE(TestSupport::bankRows(user() + QStringLiteral("/Data/med.mdb")),
                 TestSupport::bankRows(backup));
        QCOMPARE(TestSupport::bankRows(user() + QStringLiteral("/Data/med.mdb.bak")),
                 TestSupport::bankRows(program() + QStringLiteral("/Data/med.mdb")));
        QCOMPARE(snapshot(program()), shipped);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(TestDataFolder)
#include "test_data_folder.moc"
