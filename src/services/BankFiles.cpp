#include "BankFiles.h"

#include "bank/Bank.h"
#include "bank/BankError.h"
#include "bank/BankSchema.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUuid>

const QString BankFiles::kBackupMarker = QStringLiteral("明途题苑医药软件数据备份");

namespace {
QString temporaryBeside(const QString& path) {
    return path + QStringLiteral(".") + QUuid::createUuid().toString(QUuid::Id128) +
           QStringLiteral(".tmp");
}

bool samePath(const QString& a, const QString& b) {
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return first.absoluteFilePath() == second.absoluteFilePath();
}

// Copies `source` to a temporary file beside `target`; the caller renames it into place.
bool copyToTemporary(const QString& source, const QString& target, QString* temporary,
                     QString* error) {
    *temporary = temporaryBeside(target);
    QFile in(source);
    if (!in.copy(*temporary)) {
        if (error)
            *error = in.errorString();
        QFile::remove(*temporary);
        return false;
    }
    QFile copied(*temporary);
    if (copied.size() != QFileInfo(source).size()) {
        if (error)
            *error = QStringLiteral("incomplete copy");
        QFile::remove(*temporary);
        return false;
    }
    return true;
}
}  // namespace

QString BankFiles::proposedBackupName(const QDate& today) {
    QString date = QLocale(QLocale::Chinese, QLocale::China).toString(today, QLocale::ShortFormat);
    date.replace(QLatin1Char('/'), QLatin1Char('-'));
    return kBackupMarker + date;
}

bool BankFiles::backup(const Bank& bank, const QString& target, QString* error) {
    const QString source = bank.filePath();
    if (source.isEmpty() || !QFileInfo::exists(source)) {
        if (error)
            *error = QStringLiteral("the bank is not open");
        return false;
    }
    if (samePath(source, target)) {
        if (error)
            *error = QStringLiteral("the target is the bank itself");
        return false;
    }
    // The program writes only inside its own commands, each a finished transaction by now,
    // so the file on disk is consistent.
    QString temporary;
    if (!copyToTemporary(source, target, &temporary, error))
        return false;
    QFile::remove(target);
    if (!QFile::rename(temporary, target)) {
        if (error)
            *error = QStringLiteral("cannot replace %1").arg(target);
        QFile::remove(temporary);
        return false;
    }
    return true;
}

bool BankFiles::isBank(const QString& path, QString* error) {
    const QString name = QStringLiteral("bank-check-") + QUuid::createUuid().toString(QUuid::Id128);
    try {
        Bank candidate(name);
        candidate.open(path);
        QSqlQuery check = candidate.exec(QStringLiteral("pragma quick_check"));
        const QString verdict = check.next() ? Bank::text(check, 0) : QString();
        check.finish();
        if (verdict != QLatin1String("ok")) {
            if (error)
                *error = verdict;
            return false;
        }
        const QStringList missing = BankSchema::missing(candidate);
        if (!missing.isEmpty()) {
            if (error)
                *error = missing.join(QLatin1Char('\n'));
            return false;
        }
        return true;
    } catch (const BankError& e) {
        if (error)
            *error = e.message();
        return false;
    }
}

bool BankFiles::restore(Bank& bank, const QString& source, QString* error) {
    const QString bankPath = bank.filePath();
    if (bankPath.isEmpty()) {
        if (error)
            *error = QStringLiteral("the bank is not open");
        return false;
    }
    if (!isBank(source, error) || samePath(source, bankPath))
        return false;

    QString temporary;
    if (!copyToTemporary(source, bankPath, &temporary, error) || !isBank(temporary, error)) {
        QFile::remove(temporary);
        return false;
    }
    bank.close();
    const QString previous = bankPath + QStringLiteral(".bak");
    bool replaced = false;
    QFile::remove(previous);
    if (QFile::rename(bankPath, previous)) {
        replaced = QFile::rename(temporary, bankPath);
        if (!replaced)
            QFile::rename(previous, bankPath);  // put the old bank back in place
    }
    QFile::remove(temporary);
    if (!replaced && error)
        *error = QStringLiteral("cannot replace %1").arg(bankPath);
    try {
        bank.open(bankPath);
    } catch (const BankError& e) {
        if (error)
            *error = e.message();
        return false;
    }
    return replaced;
}
