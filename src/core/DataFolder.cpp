#include "core/DataFolder.h"

#include "core/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <unistd.h>

namespace {
const QString kBank = QStringLiteral("Data/med.mdb");

bool writableFolder(const QString& folder) {
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable() && info.permission(QFile::WriteOwner);
}

// Copies the shipped bank into `target` through a temporary beside it, renamed into place
// only if no bank is there yet: an interrupted first start leaves no half bank that a later
// start would take for the candidate's own, and a bank that exists is never replaced. The
// temporary's name is one the bank's own clean-up at start recognises.
bool copyFirstBank(const QString& shipped, const QString& target) {
    QFile source(shipped);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QTemporaryFile copy(target + QStringLiteral(".XXXXXX.tmp"));
    if (!copy.open())
        return false;
    while (!source.atEnd()) {
        const QByteArray block = source.read(1 << 20);
        if (block.isEmpty() && source.error() != QFile::NoError)
            return false;
        if (copy.write(block) != block.size())
            return false;
    }
    if (!copy.flush() || ::fsync(copy.handle()) != 0)
        return false;
    copy.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (QFile::exists(target))
        return true;
    if (!copy.rename(target))
        return QFile::exists(target);
    copy.setAutoRemove(false);
    return true;
}
}  // namespace

QString DataFolder::root() {
    const QString program = ProgramFolder::root();
    return isWritable(program) ? program : userFolder();
}

QString DataFolder::path(const QString& relative) {
    return ProgramFolder::resolve(root(), relative);
}

QString DataFolder::userFolder() {
    // Without a home the standard place would be below the file system's root
    // (/.local/share/mingtu), which is no candidate's own: there is no such folder then.
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (qEnvironmentVariableIsEmpty("HOME") && !QDir::isAbsolutePath(dataHome))
        return {};
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

bool DataFolder::isWritable(const QString& folder) {
    if (!writableFolder(folder))
        return false;
    const QString data = ProgramFolder::resolve(folder, QStringLiteral("Data"));
    return !QFileInfo::exists(data) || writableFolder(data);
}

bool DataFolder::prepare(QString* message) {
    const QString program = ProgramFolder::root();
    if (isWritable(program))
        return true;
    const QString folder = userFolder();
    if (folder.isEmpty()) {
        if (message)
            *message = QStringLiteral(
                           "程序文件夹是只读的：\n%1\n而环境变量 HOME 没有设置，找不到您自己的数据"
                           "文件夹，答题记录无法保存。\n请设置 HOME 后重新启动本软件。")
                           .arg(QDir::toNativeSeparators(program));
        return false;
    }
    const QString data = ProgramFolder::resolve(folder, QStringLiteral("Data"));
    if (!QDir().mkpath(data) || !writableFolder(data)) {
        if (message)
            *message =
                QStringLiteral("无法创建数据文件夹：\n%1\n请检查这个文件夹的权限后重新启动本软件。")
                    .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    const QString bank = ProgramFolder::resolve(folder, kBank);
    const QString shipped = ProgramFolder::path(kBank);
    // Without a shipped bank there is nothing to copy; opening the bank then says what is
    // missing, as it does in the program folder.
    if (QFileInfo::exists(bank) || !QFileInfo::exists(shipped))
        return true;
    if (!copyFirstBank(shipped, bank)) {
        if (message)
            *message =
                QStringLiteral(
                    "无法把题库复制到数据文件夹：\n%1\n请检查这个文件夹的权限后重新启动本软件。")
                    .arg(QDir::toNativeSeparators(data));
        return false;
    }
    return true;
}
