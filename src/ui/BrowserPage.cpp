#include "ui/BrowserPage.h"

#include "core/ProgramFolder.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QPointer>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <memory>

namespace {
QString jsonString(const QString& text) {
    // A one-element array is the simplest way to get a correctly escaped JSON string.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// Text scale of each text size level, in percent of the normal size.
constexpr int kTextScale[] = {70, 85, 100, 115, 130};

// How long after the candidate's click or key a navigation still counts as caused by it.
constexpr qint64 kInputWindowMs = 1500;
}  // namespace

BrowserPage::BrowserPage(QObject* parent) : QWebEnginePage(parent) {
    // The question pictures beside the host page are local files, so local content keeps
    // its access to local files; the host page's own policy forbids scripts to fetch them.
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings()->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    // The candidate's input reaches the browser's own child widget; watch it on its way.
    qApp->installEventFilter(this);
    // Only the load the program started last counts: a previous document finishing (or
    // being stopped) late must not pass for the new one.
    connect(this, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (info.url() != m_loadingUrl)
            return;
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
            if (m_loadState == LoadState::Requested)
                m_loadState = LoadState::Started;
        } else if (m_loadState == LoadState::Started) {
            m_loadState = LoadState::Finished;
            emit hostPageLoaded();
        }
    });
}

BrowserPage* BrowserPage::createView(QWidget* parent) {
    auto* view = new QWebEngineView(parent);
    view->setObjectName(QStringLiteral("WebBrowser1"));
    view->setContextMenuPolicy(Qt::NoContextMenu);
    auto* page = new BrowserPage(view);
    view->setPage(page);
    return page;
}

QWebEngineView* BrowserPage::view() const {
    return qobject_cast<QWebEngineView*>(parent());
}

QString BrowserPage::hostPagePath() {
    return ProgramFolder::path(QStringLiteral("ty.html"));
}

void BrowserPage::startHostPage(const QString& filePath) {
    m_loadingUrl = QUrl::fromLocalFile(filePath);
    m_expected = m_loadingUrl;
    m_loadState = LoadState::Requested;
    load(m_loadingUrl);
}

bool BrowserPage::waitForLoad(int timeoutMs) {
    if (m_loadState == LoadState::Finished)
        return true;
    QEventLoop loop;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    connect(this, &BrowserPage::hostPageLoaded, &loop, &QEventLoop::quit);
    loop.exec();
    return m_loadState == LoadState::Finished;
}

bool BrowserPage::loadHostPage(const QString& filePath, int timeoutMs) {
    startHostPage(filePath);
    return waitForLoad(timeoutMs);
}

QVariant BrowserPage::runScript(const QString& script, int timeoutMs) {
    // The result may come after a time-out, when this frame is gone: it then lands in the
    // shared state only.
    struct State {
        bool done = false;
        QVariant result;
        QPointer<QEventLoop> loop;
    };
    auto state = std::make_shared<State>();
    runJavaScript(script, [state](const QVariant& value) {
        state->result = value;
        state->done = true;
        if (state->loop)
            state->loop->quit();
    });
    if (!state->done) {
        QEventLoop loop;
        state->loop = &loop;
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return state->result;
}

void BrowserPage::appendFragments(const QStringList& fragments) {
    if (fragments.isEmpty())
        return;
    const QByteArray json =
        QJsonDocument(QJsonArray::fromStringList(fragments)).toJson(QJsonDocument::Compact);
    runScript(QStringLiteral("(function(f){var b=document.body;"
                             "for(var i=0;i<f.length;i++)b.insertAdjacentHTML('beforeend',f[i]);"
                             "return f.length;})(") +
              QString::fromUtf8(json) + QStringLiteral(")"));
}

QString BrowserPage::value(const QString& elementId) {
    return runScript(QStringLiteral("(function(e){return e?String(e.value):'';})"
                                    "(document.getElementById(%1))")
                         .arg(jsonString(elementId)))
        .toString();
}

void BrowserPage::setValue(const QString& elementId, const QString& value) {
    runScript(QStringLiteral("(function(e){if(e)e.value=%2;})(document.getElementById(%1))")
                  .arg(jsonString(elementId), jsonString(value)));
}

bool BrowserPage::checked(const QString& elementId) {
    return runScript(QStringLiteral("(function(e){return !!(e&&e.checked);})"
                                    "(document.getElementById(%1))")
                         .arg(jsonString(elementId)))
        .toBool();
}

void BrowserPage::setChecked(const QString& elementId, bool checked) {
    runScript(QStringLiteral("(function(e){if(e)e.checked=%2;})(document.getElementById(%1))")
                  .arg(jsonString(elementId),
                       checked ? QStringLiteral("true") : QStringLiteral("false")));
}

void BrowserPage::setColor(const QString& elementId, const QString& color) {
    runScript(QStringLiteral("(function(e){if(e)e.style.color=%2;})(document.getElementById(%1))")
                  .arg(jsonString(elementId), jsonString(color)));
}

PageInputs BrowserPage::readInputs(const QStringList& elementIds) {
    const QByteArray ids =
        QJsonDocument(QJsonArray::fromStringList(elementIds)).toJson(QJsonDocument::Compact);
    const QVariantMap found =
        runScript(QStringLiteral("(function(ids){var r={};for(var i=0;i<ids.length;i++){"
                                 "var e=document.getElementById(ids[i]);"
                                 "if(e)r[ids[i]]=[!!e.checked,String(e.value)];}return r;})(") +
                  QString::fromUtf8(ids) + QStringLiteral(")"))
            .toMap();
    PageInputs states;
    states.reserve(found.size());
    for (auto it = found.constBegin(); it != found.constEnd(); ++it) {
        const QVariantList pair = it.value().toList();
        if (pair.size() == 2)
            states.insert(it.key(), {pair.at(0).toBool(), pair.at(1).toString()});
    }
    return states;
}

void BrowserPage::setColors(const QStringList& elementIds, const QString& color) {
    if (elementIds.isEmpty())
        return;
    const QByteArray ids =
        QJsonDocument(QJsonArray::fromStringList(elementIds)).toJson(QJsonDocument::Compact);
    runScript(
        QStringLiteral("(function(ids,c){for(var i=0;i<ids.length;i++){"
                       "var e=document.getElementById(ids[i]);if(e)e.style.color=c;}})(%1,%2)")
            .arg(QString::fromUtf8(ids), jsonString(color)));
}

void BrowserPage::setTextSizeLevel(int level) {
    m_textSizeLevel = std::clamp(level, 0, 4);
    runScript(QStringLiteral("document.documentElement.style.fontSize='%1%';")
                  .arg(kTextScale[m_textSizeLevel]));
}

void BrowserPage::setBodyFontSize(int pixels) {
    runScript(QStringLiteral("if(document.body)document.body.style.fontSize='%1px';").arg(pixels));
}

QStringList BrowserPage::scriptErrors() const {
    QStringList errors;
    for (const ConsoleMessage& m : m_console)
        if (m.level == ErrorMessageLevel)
            errors << QStringLiteral("%1:%2: %3").arg(m.source).arg(m.line).arg(m.text);
    return errors;
}

bool BrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    if (isMainFrame && !m_expected.isEmpty() && url == m_expected) {
        m_expected.clear();
        return true;
    }
    if (!isMainFrame)
        return false;
    // Only a navigation that follows the candidate's own click or key is a command; one per
    // input, so a script cannot add its own commands to the candidate's click.
    const bool byCandidate = m_lastInput.isValid() && m_lastInput.elapsed() < kInputWindowMs;
    m_lastInput.invalidate();
    if (!byCandidate)
        return false;
    // Decide here, act later: the command may open windows and run nested event loops,
    // which must not happen inside the browser's callback.
    QMetaObject::invokeMethod(
        this, [this, url] { emit linkRequested(url); }, Qt::QueuedConnection);
    return false;
}

void BrowserPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
                                           const QString& message, int lineNumber,
                                           const QString& sourceID) {
    m_console.append({level, message, lineNumber, sourceID});
}

void BrowserPage::javaScriptAlert(const QUrl&, const QString&) {}

bool BrowserPage::javaScriptConfirm(const QUrl&, const QString&) {
    return false;
}

bool BrowserPage::javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) {
    return false;
}

QStringList BrowserPage::chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) {
    return {};
}

bool BrowserPage::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonRelease:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (watched->isWidgetType()) {
                QWidget* target = static_cast<QWidget*>(watched);
                QWidget* pageView = view();
                if (pageView && (target == pageView || pageView->isAncestorOf(target)))
                    m_lastInput.start();
            }
            break;
        default:
            break;
    }
    return false;
}
