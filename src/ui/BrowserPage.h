#pragma once

#include "core/PageInput.h"

#include <QList>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <deque>
#include <functional>
#include <memory>

class PageBridge;
class QTimer;
class QWebEngineView;
class QWidget;

// The browser layer: every page of the program (the practice page, the error-report
// preview, the result window, the exam room) is a host page that this class loads, fills
// with fragments and reads back.
//
// Nothing here waits. Every call into the page is queued and carried out in call order, one
// at a time; a call that has a continuation gets it, from the event loop, once the page has
// answered. The program's own scripts run in a script world of their own, out of reach of
// whatever script a bank's text brings along.
//
// A page shows bank text, and a bank file may come from anyone: its content is treated as
// content, not as a program. It cannot read local files, open message boxes or file
// choosers, or leave the page. The question buttons reach the program only when the
// candidate really activates them (mouse, keyboard or assistive technology): a listener in
// the program's world sees the trusted event and tells the program over a channel there.
// Every navigation that the program did not start is cancelled.
class BrowserPage : public QWebEnginePage {
    Q_OBJECT
public:
    struct ConsoleMessage {
        JavaScriptConsoleMessageLevel level;
        QString text;
        int line;
        QString source;
    };
    using Result = std::function<void(const QVariant&)>;

    // How long the page may take to answer one call before it counts as hung.
    static constexpr int kScriptTimeoutMs = 5000;
    static constexpr int kLoadTimeoutMs = 15000;

    explicit BrowserPage(QObject* parent = nullptr);
    ~BrowserPage() override;

    // A browser control (named WebBrowser1, as in every window) showing a new page.
    static BrowserPage* createView(QWidget* parent);
    QWebEngineView* view() const;

    // The host page every page of the program is built in: ty.html in the program folder,
    // served under the program's own scheme.
    static QString hostPagePath();

    // Loads a fresh document from the host page; `done` learns whether it loaded.
    void loadHostPage(std::function<void(bool loaded)> done = {});
    // Runs a script; `done` receives its result (invalid when the script failed or the page
    // did not answer). The program's scripts run in its own world; pass MainWorld to reach
    // the page's own functions.
    void run(const QString& script, Result done = {},
             quint32 world = QWebEngineScript::ApplicationWorld);
    // Runs `next` once everything queued before it is through.
    void then(std::function<void()> next);
    // Nothing is queued or under way.
    bool isIdle() const { return m_steps.empty() && !m_running; }

    // Appends the fragments at the end of the body, in order, in one script call; the
    // document is the same as after one append per fragment.
    void appendFragments(const QStringList& fragments, std::function<void()> done = {});
    // Replaces the body's content with the fragments, then ticks and selects inputs, in one
    // script call. The candidate's later changes to these inputs come with `token`.
    void replaceContent(const QStringList& fragments, const QStringList& checkIds,
                        const QList<QPair<QString, QString>>& values, int token,
                        std::function<void()> done = {});

    void setValue(const QString& elementId, const QString& value);
    void setChecked(const QString& elementId, bool checked);
    void setColor(const QString& elementId, const QString& color);
    // The checked state and value of many elements in one call; an element the page lacks
    // is left out of the result. `read` is false when the page did not answer.
    void readInputs(const QStringList& elementIds,
                    std::function<void(bool read, const PageInputs&)> done);
    // Sets the style colour of many elements in one call.
    void setColors(const QStringList& elementIds, const QString& color);

    // Text size levels 0 (smallest) to 4 (largest); 2 is the normal size.
    void setTextSizeLevel(int level);
    int textSizeLevel() const { return m_textSizeLevel; }
    // The body's font size in pixels ("17px").
    void setBodyFontSize(int pixels);

    const QList<ConsoleMessage>& consoleMessages() const { return m_console; }
    QStringList scriptErrors() const;

    // A script argument: the text as a JSON string literal.
    static QString jsonString(const QString& text);

signals:
    // The candidate activated a question button: "http://scbt<id>" or "http://ctfk<id>".
    void linkRequested(const QUrl& url);
    // The candidate changed an input of the content shown with replaceContent(token).
    void inputsChanged(int token, const PageInputs& states);
    // The page did not answer in time. Its renderer was stopped and every waiting call
    // failed; the next load starts a fresh one.
    void unresponsive();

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

private:
    struct Step {
        enum class Kind { Script, Load, Then } kind;
        QString text;  // the script
        quint32 world = QWebEngineScript::ApplicationWorld;
        Result done;  // a load's result is a bool
    };

    void enqueue(Step step);
    void startNext();
    void finish(quint64 serial, const QVariant& result);
    void timedOut();
    void installPageWorld();

    std::deque<Step> m_steps;
    bool m_running = false;
    Step m_current{Step::Kind::Then, {}, QWebEngineScript::ApplicationWorld, {}};
    quint64 m_serial = 0;  // the running step; an answer for an older one is stale
    QTimer* m_timeout = nullptr;
    QUrl m_expected;  // the host page the program is loading, accepted once
    QUrl m_loadingUrl;
    // Answers that arrive after this page is gone find this false.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    int m_textSizeLevel = 2;
    QList<ConsoleMessage> m_console;
    PageBridge* m_bridge = nullptr;
};
