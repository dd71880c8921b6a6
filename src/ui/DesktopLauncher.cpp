/*
 * Hands web pages, the help and the programs of the program folder over to the desktop and waits
 * for none of them; the only wait is the short query that decides which form of the help to show.
 */
#include "ui/DesktopLauncher.h"

#include "core/ProgramFolder.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {
// Whether the desktop names an application for compiled HTML help files.
bool hasHelpViewer() {
    // Without xdg-mime there is no way to ask, so no viewer is assumed.
    const QString mime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (mime.isEmpty())
        return false;
    QProcess query;
    query.start(mime, {QStringLiteral("query"), QStringLiteral("default"),
                       QStringLiteral("application/vnd.ms-htmlhelp")});
    // The query gets three seconds; one that does not finish counts as no viewer.
    if (!query.waitForFinished(3000))
        return false;
    // xdg-mime prints nothing when no default application is set.
    return !query.readAllStandardOutput().trimmed().isEmpty();
}
}  // namespace

bool DesktopLauncher::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

QUrl DesktopLauncher::helpTarget() {
    const QString chm = ProgramFolder::path(QStringLiteral("hlp.chm"));
    // The compiled help is chosen only when both the file and a viewer exist; otherwise the HTML
    // pages are shown.
    if (QFileInfo::exists(chm) && hasHelpViewer())
        return QUrl::fromLocalFile(chm);
    return QUrl::fromLocalFile(ProgramFolder::path(QStringLiteral("help/index.html")));
}

bool DesktopLauncher::startProgram(const QString& name) {
    const QString program = ProgramFolder::path(name);
    // The program runs with the program folder as its working directory.
    return QProcess::startDetached(program, {}, ProgramFolder::root());
}
