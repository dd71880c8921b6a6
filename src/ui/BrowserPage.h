#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>

class QWebEngineView;
class QWidget;

#include "core/PageInput.h"

// The browser layer: every page of the program (the practice page, the error-report
// preview, the result window, the exam room) is a host page that this class loads, fills
// with fragments and reads back.
//
// The page never decides anything itself: navigations that the program did not start are
// cancelled and reported through linkRequested(), queued so that the command runs after
// the browser's navigation callback has returned.
//
// A page shows bank text, and a bank file may come from anyone: its content is treated as
// content, not as a program. It cannot read local files, open message boxes or file
// choosers, and its navigations reach the program only right after the candidate's own
// click or key in the page, never from a script alone.
class BrowserPage : public QWebEnginePage {
    Q_OBJECT
public:
    struct ConsoleMessage {
        JavaScriptConsoleMessageLevel level;
        QString text;
        int line;
        QString source;
    };

    explicit BrowserPage(QObject* parent = nullptr);

    // A browser control (named WebBrowser1, as in every window) showing a new page.
    static BrowserPage* createView(QWidget* parent);
    QWebEngineView* view() const;

    // The host page every page of the program is built in: ty.html in the program folder.
    static QString hostPagePath();

    // Starts a fresh document from the host page file without waiting for it.
    void startHostPage(const QString& filePath = hostPagePath());
    // Waits until the document started last has finished loading (not a previous one).
    bool waitForLoad(int timeoutMs = 15000);
    // Both steps in one.
    bool loadHostPage(const QString& filePath = hostPagePath(), int timeoutMs = 15000);

    // Appends the fragments at the end of the body, in order, in one script call; the
    // document is the same as after one append per fragment.
    void appendFragments(const QStringList& fragments);
    // Runs a script and waits for its result.
    QVariant runScript(const QString& script, int timeoutMs = 15000);

    QString value(const QString& elementId);
    void setValue(const QString& elementId, const QString& value);
    bool checked(const QString& elementId);
    void setChecked(const QString& elementId, bool checked);
    void setColor(const QString& elementId, const QString& color);

    // The checked state and value of many elements in one call; an element the page lacks
    // is left out of the result.
    PageInputs readInputs(const QStringList& elementIds);
    // Sets the style colour of many elements in one call.
    void setColors(const QStringList& elementIds, const QString& color);

    // Text size levels 0 (smallest) to 4 (largest); 2 is the normal size.
    void setTextSizeLevel(int level);
    int textSizeLevel() const { return m_textSizeLevel; }
    // The body's font size in pixels ("17px").
    void setBodyFontSize(int pixels);

    const QList<ConsoleMessage>& consoleMessages() const { return m_console; }
    QStringList scriptErrors() const;

signals:
    // A navigation the program did not start, caused by the candidate, already cancelled.
    void linkRequested(const QUrl& url);
    void hostPageLoaded();

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int lineNumber, const QString& sourceID) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& message) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& message) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& message,
                          const QString& defaultValue, QString* result) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                            const QStringList& acceptedMimeTypes) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class LoadState { Idle, Requested, Started, Finished };

    QUrl m_expected;  // the host page the program is loading, accepted once
    QUrl m_loadingUrl;
    LoadState m_loadState = LoadState::Idle;
    int m_textSizeLevel = 2;
    // The candidate's last click or key in this page's view; one navigation may follow it.
    QElapsedTimer m_lastInput;
    QList<ConsoleMessage> m_console;
};
