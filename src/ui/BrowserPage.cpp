/*
 * Hosts the question page in a web engine page and runs all of the program's work on it as a queue
 * of steps (a host-page load, a script, or a plain continuation), one at a time, each with a
 * deadline. The program's calls turn their arguments into JSON inside small scripts, and each
 * continuation runs queued, after the browser's callback has returned. A script inserted at
 * document creation reports the candidate's question-button activations and answer changes over a
 * web channel; the bridge's signals come out as `linkRequested` and `inputsChanged`. Every
 * navigation except the queue's own host-page load is refused, and alerts, prompts and file
 * choosers are answered without a dialog. The serial number and the shared alive flag keep late
 * answers and answers to a destroyed page from acting.
 */
#include "ui/BrowserPage.h"

#include "core/ProgramFolder.h"
#include "ui/PageBridge.h"
#include "ui/PageScheme.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <algorithm>
#include <csignal>

namespace {
// Text scale of each text size level, in percent of the normal size.
constexpr int kTextScale[] = {70, 85, 100, 115, 130};

// The result is a compact JSON array of strings, ready to be spliced into a script as a literal.
QString jsonArray(const QStringList& list) {
    return QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact));
}

// The program's own script in every page, in the program's world. It tells the program of
// the candidate's real activations of the question buttons and of changes to the answer
// inputs, and keeps every link on the page. Events that page script makes (a .click(), a
// dispatched event) are not trusted and tell nothing. It also gives the answer inputs what
// the question markup leaves out: a name for screen readers, and an option text that ticks
// its option when the candidate clicks it, as a label would.
const char* const kPageWorldScript = R"JS(
(function () {
  'use strict';
  var bridge = null;
  var waiting = null;
  // The channel opens at the first thing to tell, not with every page: most pages never
  // tell anything, and a page load should not wait for the channel's greeting.
  function tell(call) {
    if (bridge) {
      call();
      return;
    }
    if (waiting) {
      waiting.push(call);
      return;
    }
    waiting = [call];
    new QWebChannel(qt.webChannelTransport, function (channel) {
      bridge = channel.objects.mingtuBridge;
      var calls = waiting;
      waiting = null;
      for (var i = 0; i < calls.length; i++) calls[i]();
    });
  }
  var commands = { corvalescbt: 'scbt', corvalectfk: 'ctfk' };
  var address = /http:\/\/(scbt|ctfk)(\d{1,9})'/;
  // The element of the click under way when the candidate made it (mouse, key, assistive
  // technology), else null: a tick box changes in the activation of a click on it, and the
  // change event counts as trusted even when page script's .click() started it.
  var clickedByCandidate = null;
  window.addEventListener('click', function (event) {
    var target = event.target;
    clickedByCandidate = event.isTrusted ? target : null;
    if (!(target instanceof Element)) return;
    // No link leaves the page, whoever clicks it and whatever its address.
    if (target.closest('a[href], area[href]')) event.preventDefault();
    if (!event.isTrusted) return;
    if (target.tagName !== 'INPUT' || target.type !== 'button') return;
    var kind = commands[target.getAttribute('name')];
    var found = address.exec(target.getAttribute('onclick') || '');
    if (!kind || !found || found[1] !== kind) return;
    var id = Number(found[2]);
    tell(function () { bridge.command(kind, id); });
  }, true);
  window.addEventListener('auxclick', function (event) {
    if (event.target instanceof Element && event.target.closest('a[href], area[href]'))
      event.preventDefault();
  }, true);
  // Bank text is no place for frames or plug-ins: one that comes with it goes before it
  // loads anything or runs a line. (Live lists: cheap to look at after every change.)
  var embedded = ['iframe', 'frame', 'object', 'embed'].map(function (name) {
    return document.getElementsByTagName(name);
  });
  new MutationObserver(function () {
    for (var i = 0; i < embedded.length; i++)
      while (embedded[i].length) embedded[i][0].remove();
    nameNew();
  }).observe(document, { childList: true, subtree: true });

  // The candidate's answers as the program reads them: every input's check mark and value.
  function tellInputs() {
    var token = window.mingtuToken;
    if (!token) return;
    var states = {};
    var found = document.querySelectorAll('input[id], select[id]');
    for (var i = 0; i < found.length; i++)
      states[found[i].id] = [!!found[i].checked, String(found[i].value)];
    tell(function () { bridge.inputs(token, states); });
  }
  window.addEventListener('change', function (event) {
    var target = event.target;
    if (!event.isTrusted) return;
    if (isChoice(target)) {
      var byCandidate = clickedByCandidate === target;
      clickedByCandidate = null;
      if (!byCandidate) return;
    }
    tellInputs();
  }, true);

  // An option is written as its tick box followed by its text ("A:…") up to the line break,
  // with no <label> around it. What follows finds that text for a tick box, and the tick box
  // for a piece of text.
  var controls = 'input, select, textarea, button';
  function isChoice(node) {
    return node.nodeType === 1 && node.tagName === 'INPUT' &&
        (node.type === 'radio' || node.type === 'checkbox');
  }
  // A line of the page ends at a break, at a block (the picture's paragraph, the answer box,
  // a table…) or where another control begins.
  var blocks = new RegExp('^(BR|HR|P|DIV|CENTER|TABLE|CAPTION|THEAD|TBODY|TFOOT|TR|TD|TH|UL|' +
      'OL|LI|DL|DT|DD|H[1-6]|PRE|BLOCKQUOTE|SECTION|ARTICLE|HEADER|FOOTER|NAV|ASIDE|MAIN|' +
      'FIGURE|FIGCAPTION|FIELDSET|FORM|ADDRESS|DETAILS)$');
  function endsLine(node) {
    if (node.nodeType !== 1) return false;
    return blocks.test(node.tagName) || node.matches(controls) ||
        node.querySelector(controls) !== null;
  }
  function textOf(node) {
    if (node.nodeType === 3) return node.data;
    if (node.nodeType !== 1 || node.tagName === 'SCRIPT' || node.tagName === 'STYLE') return '';
    if (node.tagName === 'IMG') return node.getAttribute('alt') || '';
    var text = '';
    for (var child = node.firstChild; child; child = child.nextSibling) text += textOf(child);
    return text;
  }
  function tidy(text) {
    return text.replace(/\s+/g, ' ').trim();
  }
  // The text of a line around one control, the control's own content left out.
  function lineText(control, before) {
    var text = '';
    if (before) {
      for (var node = control.previousSibling; node && !endsLine(node); node = node.previousSibling)
        text = textOf(node) + text;
    }
    for (node = control.nextSibling; node && !endsLine(node); node = node.nextSibling)
      text += textOf(node);
    return tidy(text);
  }
  // The tick box whose option text holds this node, if any: the nearest control before it on
  // its line, looked for from the node and each element around it.
  function choiceBefore(node) {
    for (var n = node; n && n !== document.body && n !== document.documentElement;
         n = n.parentNode) {
      for (var before = n.previousSibling; before; before = before.previousSibling) {
        if (isChoice(before)) return before;
        if (endsLine(before)) return null;
      }
    }
    return null;
  }

  // Screen readers name an input by its label, and these have none: each tick box is named
  // by its option text, each drop-down by the line of its question (number and text), each
  // picture as the question's picture. Names the bank's own markup gives are kept. One
  // search of the document per change finds what is still unnamed, so that a page built in
  // one call costs one pass over its inputs.
  var unnamed = 'input[type=radio]:not([aria-label]):not([aria-labelledby]),' +
      'input[type=checkbox]:not([aria-label]):not([aria-labelledby]),' +
      'select:not([aria-label]):not([aria-labelledby]),' +
      'img:not([alt]):not([title]):not([aria-label]):not([aria-labelledby])';
  var labels = document.getElementsByTagName('label');
  function nameNew() {
    var found = document.querySelectorAll(unnamed);
    for (var i = 0; i < found.length; i++) {
      var element = found[i];
      // (An input's labels are sought through the whole document: only when there are any.)
      if (labels.length > 0 && element.labels && element.labels.length > 0) continue;
      var name;
      if (element.tagName === 'IMG')
        name = '试题图片';
      else
        name = lineText(element, element.tagName === 'SELECT') || String(element.value || '');
      if (name) element.setAttribute('aria-label', name);
    }
  }

  // A click on an option's text ticks its option, as a click on a label does: the same
  // events reach the page (click, input, change), and the change reaches the program as the
  // candidate's, since it was the candidate's click. Only the candidate's own click counts,
  // and not one on a link or button inside the text, on text that belongs to no option, or
  // one that ended a selection of text.
  var interactive = 'a, area, button, input, select, textarea, label, summary, [onclick], ' +
      '[role=button], [role=link], [contenteditable]';
  function within(text, x, y) {
    var range = document.createRange();
    range.selectNodeContents(text);
    var boxes = range.getClientRects();
    for (var i = 0; i < boxes.length; i++) {
      var box = boxes[i];
      if (x >= box.left && x < box.right && y >= box.top && y < box.bottom) return true;
    }
    return false;
  }
  // What the click landed on: the text under the pointer when the element holds it directly
  // (bare option text lies in the body), else the element itself, unless that is only the
  // page or a box around other controls.
  function clickedNode(event) {
    var target = event.target;
    var caret = document.caretRangeFromPoint(event.clientX, event.clientY);
    var text = caret && caret.startContainer;
    if (text && text.nodeType === 3 && text.parentNode === target &&
        within(text, event.clientX, event.clientY))
      return text;
    if (target === document.body || target === document.documentElement ||
        target.querySelector(controls))
      return null;
    return target;
  }
  window.addEventListener('click', function (event) {
    if (!event.isTrusted || event.button !== 0 || event.defaultPrevented) return;
    var target = event.target;
    if (!(target instanceof Element) || target.closest(interactive)) return;
    var selection = window.getSelection();
    if (selection && !selection.isCollapsed) return;
    var node = clickedNode(event);
    var choice = node && choiceBefore(node);
    if (!choice || choice.disabled) return;
    var before = choice.checked;
    choice.focus({ preventScroll: true });
    // The page sees the events of a click on the tick box. That click is the script's, so
    // the change listener above does not tell the program: it is told here instead.
    choice.click();
    if (choice.checked !== before) tellInputs();
  });
})();
)JS";
}  // namespace

// For example, the text a"b gives the array ["a\"b"]; dropping its first and last characters
// leaves the quoted literal "a\"b".
QString BrowserPage::jsonString(const QString& text) {
    // A one-element array is the simplest way to get a correctly escaped JSON string.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

BrowserPage::BrowserPage(QObject* parent) : QWebEnginePage(parent) {
    // The pages come from the program's own scheme, which serves the host page and the
    // question pictures; no page reaches a file any other way.
    PageScheme::install();
    // Local content may read no file URL and no remote address, and page script may open no window
    // and use no clipboard.
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings()->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    // One timer serves every step: `startNext` restarts it with the deadline of the step's kind,
    // and `finish` stops it.
    m_timeout = new QTimer(this);
    m_timeout->setSingleShot(true);
    connect(m_timeout, &QTimer::timeout, this, &BrowserPage::timedOut);
    // The page script is inserted here, once per page, so that every document of this page gets it
    // from creation on.
    installPageWorld();
    // Only the load the program started last counts: a previous document finishing (or
    // being stopped) late must not pass for the new one.
    connect(this, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        // Only a load step that is under way counts, and only for the address it loaded; the start
        // of a load is ignored, and any other end finishes the step.
        if (!m_running || m_current.kind != Step::Kind::Load || info.url() != m_loadingUrl ||
            info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
            return;
        // A successful load finishes with true; a failed or stopped one finishes with false, which
        // `loadHostPage` passes on to its caller.
        finish(m_serial, info.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
    });
}

// Script callbacks and continuations hold copies of `m_alive` and check it before they touch
// `this`.
BrowserPage::~BrowserPage() {
    // Answers still on their way land nowhere, and no continuation runs for a page that is
    // gone: its owner is going with it.
    *m_alive = false;
}

void BrowserPage::installPageWorld() {
    m_bridge = new PageBridge(this);
    connect(m_bridge, &PageBridge::commandActivated, this, [this](const QString& kind, int id) {
        // Acted on after the channel's message is through: the command may open windows.
        const QUrl url(QStringLiteral("http://%1%2").arg(kind).arg(id));
        // Queued, so that `linkRequested` is emitted after the bridge's call from the page has
        // returned.
        QMetaObject::invokeMethod(
            this, [this, url] { emit linkRequested(url); }, Qt::QueuedConnection);
    });
    connect(m_bridge, &PageBridge::inputsChanged, this, &BrowserPage::inputsChanged,
            Qt::QueuedConnection);
    auto* channel = new QWebChannel(this);
    channel->registerObject(QStringLiteral("mingtuBridge"), m_bridge);
    // The channel lives in the application world, the same world as the script inserted below,
    // which reaches the bridge through it.
    setWebChannel(channel, QWebEngineScript::ApplicationWorld);

    // The web channel's client library comes from Qt's resources and is put in front of the
    // program's script; when the resource can't be read, only the program's script is inserted.
    QFile channelScript(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    QString source;
    if (channelScript.open(QIODevice::ReadOnly))
        source = QString::fromUtf8(channelScript.readAll());
    source += QString::fromUtf8(kPageWorldScript);
    QWebEngineScript script;
    script.setName(QStringLiteral("mingtu-page-world"));
    script.setSourceCode(source);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    // Inserted at document creation, so it runs before any script of the page itself.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // The script runs in the main frame only.
    script.setRunsOnSubFrames(false);
    scripts().insert(script);
}

// The view owns the page as its parent; `view()` recovers it from there.
BrowserPage* BrowserPage::createView(QWidget* parent) {
    auto* view = new QWebEngineView(parent);
    view->setObjectName(QStringLiteral("WebBrowser1"));
    view->setContextMenuPolicy(Qt::NoContextMenu);
    auto* page = new BrowserPage(view);
    view->setPage(page);
    return page;
}

QWebEngineView* BrowserPage::view() const {
    // Returns null when the page's parent is not a web view.
    return qobject_cast<QWebEngineView*>(parent());
}

QString BrowserPage::hostPagePath() {
    return ProgramFolder::path(QStringLiteral("ty.html"));
}

// ---------------------------------------------------------------------------------------
// The queue

void BrowserPage::enqueue(Step step) {
    // Steps run in the order they are queued; a step queued while one runs waits for it.
    m_steps.push_back(std::move(step));
    if (!m_running)
        startNext();
}

void BrowserPage::startNext() {
    // Going idle here is what lets the next `enqueue` start a step at once.
    if (m_steps.empty()) {
        m_running = false;
        return;
    }
    m_running = true;
    m_current = std::move(m_steps.front());
    m_steps.pop_front();
    // Each step gets a new serial number; `finish` drops any answer that carries an older one.
    const quint64 serial = ++m_serial;
    switch (m_current.kind) {
        case Step::Kind::Then:
            // A plain continuation finishes at once, in the same call, with an empty result.
            finish(serial, {});
            return;
        case Step::Kind::Load:
            m_loadingUrl = PageScheme::hostPageUrl();
            // `m_expected` lets `acceptNavigationRequest` admit exactly this one navigation.
            m_expected = m_loadingUrl;
            m_timeout->start(kLoadTimeoutMs);
            load(m_loadingUrl);
            return;
        case Step::Kind::Script: {
            m_timeout->start(kScriptTimeoutMs);
            // The callback can outlive the page, so it holds its own copy of the alive flag, never
            // just `this`.
            const std::shared_ptr<bool> alive = m_alive;
            runJavaScript(
                m_current.text, m_current.world, [this, alive, serial](const QVariant& v) {
                    if (!*alive)
                        return;
                    // The continuation runs after the browser's callback has returned.
                    QMetaObject::invokeMethod(
                        this, [this, serial, v] { finish(serial, v); }, Qt::QueuedConnection);
                });
            return;
        }
    }
}

void BrowserPage::finish(quint64 serial, const QVariant& result) {
    // For example, if step 5 times out, `timedOut` raises the serial to 6, and the late answer of
    // step 5 is dropped here.
    if (!m_running || serial != m_serial)
        return;  // the answer of a step that timed out
    m_timeout->stop();
    // The continuation is moved out before it runs, so a nested `startNext` may reuse `m_current`.
    const Result done = std::move(m_current.done);
    m_current.done = nullptr;
    // The continuation may open a modal window (the result of a page test): what it queues
    // meanwhile runs at once, in order, while the window is up.
    m_running = false;
    const std::shared_ptr<bool> alive = m_alive;
    if (done)
        done(result);
    // After the continuation, a new step is started only if the page still exists and the
    // continuation didn't start one itself.
    if (*alive && !m_running)
        startNext();
}

void BrowserPage::timedOut() {
    if (!m_running)
        return;
    // A page that does not answer is never waited on again: its renderer is stopped, and
    // the step under way and those waiting fail, so that their commands come to an end.
    const qint64 pid = renderProcessPid();
    // The renderer is killed outright with SIGKILL, so it can never send an answer to the failed
    // steps later.
    if (pid > 0)
        ::kill(pid_t(pid), SIGKILL);
    std::deque<Step> failed;
    failed.swap(m_steps);
    // The step under way fails first, then the waiting ones in their queued order.
    failed.push_front(std::move(m_current));
    // A placeholder step and a raised serial make any late answer of the killed step miss in
    // `finish`.
    m_current = Step{Step::Kind::Then, {}, QWebEngineScript::ApplicationWorld, {}};
    ++m_serial;
    m_running = true;  // new calls made by the failing continuations wait for this round
    const std::shared_ptr<bool> alive = m_alive;
    for (Step& step : failed) {
        if (step.done)
            step.done(step.kind == Step::Kind::Load ? QVariant(false) : QVariant());
        // A continuation may destroy the page; the loop stops there without touching members.
        if (!*alive)
            return;
    }
    // Steps queued by the failing continuations start only after `unresponsive` has been emitted.
    m_running = false;
    emit unresponsive();
    if (*alive && !m_running)
        startNext();
}

void BrowserPage::loadHostPage(std::function<void(bool)> done) {
    // The loaded address is chosen in `startNext`, not here, so each load step asks for the host
    // page at the time it runs.
    enqueue({Step::Kind::Load,
             {},
             QWebEngineScript::ApplicationWorld,
             done ? Result([done](const QVariant& v) { done(v.toBool()); }) : Result()});
}

void BrowserPage::run(const QString& script, Result done, quint32 world) {
    // `world` picks the script world the script runs in.
    enqueue({Step::Kind::Script, script, world, std::move(done)});
}

void BrowserPage::then(std::function<void()> next) {
    // The continuation ignores the step's result; it runs once the steps queued before it have
    // finished or failed.
    enqueue({Step::Kind::Then, {}, QWebEngineScript::ApplicationWorld, [next](const QVariant&) {
                 next();
             }});
}

// ---------------------------------------------------------------------------------------
// The program's calls

void BrowserPage::appendFragments(const QStringList& fragments, std::function<void()> done) {
    // With nothing to append, no script runs, but `done` still waits for the steps queued before
    // it.
    if (fragments.isEmpty()) {
        if (done)
            then(std::move(done));
        return;
    }
    // The fragments are added at the end of the body in list order; the count the script returns
    // is not used.
    run(QStringLiteral("(function(f){var b=document.body;"
                       "for(var i=0;i<f.length;i++)b.insertAdjacentHTML('beforeend',f[i]);"
                       "return f.length;})(") +
            jsonArray(fragments) + QStringLiteral(")"),
        done ? Result([done](const QVariant&) { done(); }) : Result());
}

void BrowserPage::replaceContent(const QStringList& fragments, const QStringList& checkIds,
                                 const QList<QPair<QString, QString>>& values, int token,
                                 std::function<void()> done) {
    QStringList valueIds;
    QStringList letters;
    // The pairs are split into two lists of the same length, matched by index in the script.
    for (const auto& [id, letter] : values) {
        valueIds << id;
        letters << letter;
    }
    // The body is emptied and rebuilt, then the listed boxes are ticked and the values set; ids
    // not found are skipped. Setting `checked` or `value` from script fires no change event, so
    // restoring answers tells the program nothing.
    run(QStringLiteral("(function(f,c,vi,vl,t){var b=document.body;b.innerHTML='';"
                       "for(var i=0;i<f.length;i++)b.insertAdjacentHTML('beforeend',f[i]);"
                       "for(i=0;i<c.length;i++){var e=document.getElementById(c[i]);"
                       "if(e)e.checked=true;}"
                       "for(i=0;i<vi.length;i++){e=document.getElementById(vi[i]);"
                       "if(e)e.value=vl[i];}"
                       "window.mingtuToken=t;window.scrollTo(0,0);return true;})(%1,%2,%3,%4,%5)")
            .arg(jsonArray(fragments), jsonArray(checkIds), jsonArray(valueIds), jsonArray(letters))
            .arg(token),
        done ? Result([done](const QVariant&) { done(); }) : Result());
}

void BrowserPage::setValue(const QString& elementId, const QString& value) {
    // Both id and value go in as JSON string literals, so quotes and backslashes in them stay
    // literal; an unknown id changes nothing.
    run(QStringLiteral("(function(e){if(e)e.value=%2;})(document.getElementById(%1))")
            .arg(jsonString(elementId), jsonString(value)));
}

void BrowserPage::setChecked(const QString& elementId, bool checked) {
    // No continuation is given, so the caller learns neither when the tick is set nor whether the
    // element exists.
    run(QStringLiteral("(function(e){if(e)e.checked=%2;})(document.getElementById(%1))")
            .arg(jsonString(elementId),
                 checked ? QStringLiteral("true") : QStringLiteral("false")));
}

void BrowserPage::setColor(const QString& elementId, const QString& color) {
    // One id is handled the same way as a list of them.
    setColors({elementId}, color);
}

void BrowserPage::readInputs(const QStringList& elementIds,
                             std::function<void(bool read, const PageInputs&)> done) {
    // The script returns an object from each found id to a pair of its check mark and its value as
    // text; ids not found are left out.
    run(QStringLiteral("(function(ids){var r={};for(var i=0;i<ids.length;i++){"
                       "var e=document.getElementById(ids[i]);"
                       "if(e)r[ids[i]]=[!!e.checked,String(e.value)];}return r;})(") +
            jsonArray(elementIds) + QStringLiteral(")"),
        [done](const QVariant& result) {
            // A result that is not an object becomes an empty map.
            const QVariantMap found = result.toMap();
            PageInputs states;
            states.reserve(found.size());
            for (auto it = found.constBegin(); it != found.constEnd(); ++it) {
                const QVariantList pair = it.value().toList();
                // Entries that are not two-element pairs are dropped.
                if (pair.size() == 2)
                    states.insert(it.key(), {pair.at(0).toBool(), pair.at(1).toString()});
            }
            // `read` is false only when the step gave no result, as after a time-out; a page that
            // has none of the ids gives true with an empty map.
            if (done)
                done(result.isValid(), states);
        });
}

void BrowserPage::setColors(const QStringList& elementIds, const QString& color) {
    // An empty list queues no step at all.
    if (elementIds.isEmpty())
        return;
    run(QStringLiteral("(function(ids,c){for(var i=0;i<ids.length;i++){"
                       "var e=document.getElementById(ids[i]);if(e)e.style.color=c;}})(%1,%2)")
            .arg(jsonArray(elementIds), jsonString(color)));
}

void BrowserPage::setTextSizeLevel(int level) {
    // Out-of-range levels are clamped: 7 gives level 4, 130%, and -1 gives level 0, 70%.
    m_textSizeLevel = std::clamp(level, 0, 4);
    run(QStringLiteral("document.documentElement.style.fontSize='%1%';")
            .arg(kTextScale[m_textSizeLevel]));
}

void BrowserPage::setBodyFontSize(int pixels) {
    // Without a body yet, the script does nothing.
    run(QStringLiteral("if(document.body)document.body.style.fontSize='%1px';").arg(pixels));
}

QStringList BrowserPage::scriptErrors() const {
    QStringList errors;
    // Only error-level messages are listed, each as "source:line: text", in the order they
    // arrived.
    for (const ConsoleMessage& m : m_console)
        if (m.level == ErrorMessageLevel)
            errors << QStringLiteral("%1:%2: %3").arg(m.source).arg(m.line).arg(m.text);
    return errors;
}

// ---------------------------------------------------------------------------------------
// What the page may do

bool BrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    // The one navigation that passes is the program's own load of its host page. Commands
    // come from the candidate's activation over the page's channel, never from an address.
    if (isMainFrame && !m_expected.isEmpty() && url == m_expected) {
        // Cleared once used, so a later navigation to the same address, a reload by page script
        // for one, is refused.
        m_expected.clear();
        return true;
    }
    // Every other navigation is refused: links, forms, subframes and the page's own script.
    return false;
}

void BrowserPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
                                           const QString& message, int lineNumber,
                                           const QString& sourceID) {
    // Each console message is kept, whatever its level; `scriptErrors` picks out the errors.
    m_console.append({level, message, lineNumber, sourceID});
}

// Alerts are swallowed without a dialog.
void BrowserPage::javaScriptAlert(const QUrl&, const QString&) {}

bool BrowserPage::javaScriptConfirm(const QUrl&, const QString&) {
    // A confirmation answers as if Cancel had been pressed.
    return false;
}

bool BrowserPage::javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) {
    // A prompt answers as if it had been dismissed, leaving the result text untouched.
    return false;
}

QStringList BrowserPage::chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) {
    // No file is ever chosen, so an upload field of the page stays empty.
    return {};
}
