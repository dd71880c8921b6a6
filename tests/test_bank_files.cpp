#include "TestSupport.h"
#include "bank/Bank.h"
#include "services/BankFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
QByteArray digest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
}  // namespace

// Backups and restores never damage the question bank.
class TestBankFiles : public QObject {
    Q_OBJECT
private:
    QString bankPath() const { return m_dir->filePath(QStringLiteral("Data/med.mdb")); }
    QStringList leftovers() const {
        return QDir(m_dir->path()).entryList({QStringLiteral("*.tmp")}, QDir::Files) +
               QDir(m_dir->filePath(QStringLiteral("Data")))
                   .entryList({QStringLiteral("*.tmp")}, QDir::Files);
    }

private slots:
    void init() {
        m_dir.reset(new QTemporaryDir);
        QDir(m_dir->path()).mkpath(QStringLiteral("Data"));
        TestSupport::writeBank(bankPath(),
                               QStringLiteral("subject: 原科目 | yuan\n[part] 原来的篇\n"));
        m_bank.reset(new Bank);
        m_bank->open(bankPath());
    }
    void cleanup() { m_bank.reset(); }

    // The short date of a Chinese desktop, yyyy/M/d, with "-" for "/".
    void proposesADatedNameWithoutExtension() {
        QCOMPARE(BankFiles::proposedBackupName(QDate(2026, 12, 3)),
                 QStringLiteral("明途题苑医药软件数据备份2026-12-3"));
        QVERIFY(BankFiles::isBackupName(QStringLiteral("/home/x/明途题苑医药软件数据备份/old.db")));
        QVERIFY(!BankFiles::isBackupName(QStringLiteral("/home/x/med.mdb")));
    }

    void backupCopiesTheBankWhole() {
        const QString target =
            m_dir->filePath(QStringLiteral("明途题苑医药软件数据备份2026-12-12"));
        writeFile(target, "an older backup, replaced without a question");
        QString error;
        QVERIFY2(BankFiles::backup(*m_bank, target, &error), qPrintable(error));
        QCOMPARE(digest(target), digest(bankPath()));
        QCOMPARE(leftovers(), QStringList());
    }

    void backupFailures_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("folder that cannot be written") << "blocker/backup";
        QTest::newRow("the bank itself") << "Data/med.mdb";
        QTest::newRow("the bank by another spelling") << "Data/../Data/med.mdb";
    }
    void backupFailures() {
        QFETCH(QString, target);
        writeFile(m_dir->filePath(QStringLiteral("blocker")),
                  "a file where a folder would have to be");
        const QByteArray before = digest(bankPath());
        QString error;
        QVERIFY(!BankFiles::backup(*m_bank, m_dir->filePath(target), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(digest(bankPath()), before);
        QCOMPARE(leftovers(), QStringList());
    }

    void restoreRefusesAnythingButAnIntactBank_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("not a database") << "text";
        QTest::newRow("database without the bank's tables") << "foreign";
        QTest::newRow("truncated bank") << "truncated";
        QTest::newRow("missing file") << "missing";
    }
    void restoreRefusesAnythingButAnIntactBank() {
        QFETCH(QString, kind);
        const QString source = m_dir->filePath(QStringLiteral("明途题苑医药软件数据备份-") + kind);
        if (kind == QLatin1String("text")) {
            writeFile(source, "SQLite format 3, or so it says; it is only text");
        } else if (kind == QLatin1String("foreign")) {
            Bank other(QStringLiteral("foreign"));
            other.create(source);
            other.exec(QStringLiteral("create table notes (x)"));
        } else if (kind == QLatin1String("truncated")) {
            TestSupport::writeBank(source,
                                   QStringLiteral("[part] 备份的篇\n[section] S\n[chapter] "
                                                  "C\n[group 3]\nq: 题\nA: a\nanswer: A\n"));
            QFile file(source);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.resize(file.size() / 2));
        }
        const QByteArray before = digest(bankPath());
        QString error;
        QVERIFY(!BankFiles::restore(*m_bank, source, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(digest(bankPath()), before);
        QVERIFY(!QFile::exists(bankPath() + QStringLiteral(".bak")));
        QVERIFY(m_bank->isOpen());
        QCOMPARE(leftovers(), QStringList());
    }

    void restoreReplacesTheBankAndKeepsThePrevious() {
        const QString source =
            m_dir->filePath(QStringLiteral("明途题苑医药软件数据备份2026-01-01"));
        TestSupport::writeBank(source,
                               QStringLiteral("subject: 备份科目 | beifen\n[part] 备份的篇\n"));
        const QByteArray previous = digest(bankPath());
        QString error;
        QVERIFY2(BankFiles::restore(*m_bank, source, &error), qPrintable(error));
        QCOMPARE(digest(bankPath()), digest(source));
        QCOMPARE(digest(bankPath() + QStringLiteral(".bak")), previous);
        QVERIFY(m_bank->isOpen());
        QSqlQuery subject = m_bank->exec(QStringLiteral("select ID from kemu"));
        QVERIFY(subject.next());
        QCOMPARE(Bank::text(subject, 0), QStringLiteral("备份科目"));
        QCOMPARE(leftovers(), QStringList());
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Bank> m_bank;
};

QTEST_GUILESS_MAIN(TestBankFiles)
#include "test_bank_files.moc"
