#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

class Prompts;
class QWebEngineView;
class QWidget;
class UpdateCheck;
class WaitDialog;

// The commands of the maker's services that the main window's toolbar runs: the update
// checks (at start and by hand), the help and the maker's web pages.
class ServiceCommands : public QObject {
    Q_OBJECT
public:
    // `window`: the main window, which owns the help window.
    ServiceCommands(Prompts& prompts, QWidget* window);

    // The update address names the subject; it is built once, when the bank has been read.
    void prepareUpdateCheck(const QString& subjectKey);
    void startupUpdateCheck();
    void manualUpdateCheck();
    // Tells whether this machine is on a network; replaceable for tests.
    void setConnectivityTest(std::function<bool()> test) { m_online = std::move(test); }

    // The compiled help with the desktop's viewer, or else the help pages in a window of the
    // program's own, which every machine can show.
    void openHelp();
    QWebEngineView* helpWindow() const { return m_helpWindow; }
    // A page of the maker's web site in the desktop's browser.
    void openWebPage(const QUrl& address);
    void openMakerHome();
    void openShop();

private:
    void offerUpdate();
    void finishManualUpdateCheck(const QString& failure = QString());

    Prompts& m_prompts;
    QWidget* m_window;
    UpdateCheck* m_update = nullptr;
    bool m_manualCheckWaits = false;  // a manual check waits for its download
    WaitDialog* m_wait = nullptr;     // shown while it waits
    std::function<bool()> m_online;
    QWebEngineView* m_helpWindow = nullptr;
};
