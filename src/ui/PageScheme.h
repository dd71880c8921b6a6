#pragma once

#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

// The program's own address scheme for its pages. It serves the host page ty.html and the
// question pictures under pic/ from the program folder, and nothing else: no page of the
// program has any other way to a file, so bank text can neither read nor draw a file
// outside what is served here.
class PageScheme : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    static constexpr const char* kName = "mingtu";

    // Makes the scheme known; before the first browser page is created.
    static void registerScheme();
    // Serves the scheme for every page of the program (once).
    static void install();
    // The address of the host page.
    static QUrl hostPageUrl();
    // The file an address stands for, empty when it is not served.
    static QString fileFor(const QUrl& url);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
};
