#pragma once

#include <QString>
#include <QUrl>

// Hands things over to the desktop: web pages to the default browser, the help to whatever
// shows help files, the small programs of the program folder. None of them is waited for.
class DesktopLauncher {
public:
    static bool openUrl(const QUrl& url);
    // The help to show: hlp.chm where the desktop has a viewer for compiled help, else
    // the help's HTML pages.
    static QUrl helpTarget();
    // Starts a program of the program folder, detached and visible.
    static bool startProgram(const QString& name);
};
