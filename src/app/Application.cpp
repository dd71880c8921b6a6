#include "app/Application.h"

#include "ui/PageScheme.h"

#include "bank/BankError.h"
#include "ui/Prompts.h"

#include <unistd.h>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("mingtu"));
    // The program speaks Chinese whatever the machine is set to (often English or plain C):
    // Qt's widgets write numbers and dates, and name file types, in the default locale. The
    // program's own date texts use fixed formats and are not touched by it.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // The windows' own texts in a plain Chinese face, not whatever the system falls back to.
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
                      QStringLiteral("WenQuanYi Micro Hei"), font.family()});
    setFont(font);
    // Standard dialog texts (buttons, the file dialogs' labels and columns) in Chinese, on a
    // system in any language.
    auto* translator = new QTranslator(this);
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
}

void Application::prepareEnvironment() {
    // The browser's sandbox refuses to run for the administrator; the program is a local
    // viewer of its own pages, so it runs without it there.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    // Known to the browser before its first page.
    PageScheme::registerScheme();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // The last resort: every command catches its own failures and says why.
        const QString reason = BankError::reasonFor(std::current_exception());
        qWarning("a failure reached the event loop: %s", qPrintable(reason));
        if (m_prompts)
            m_prompts->error(reason);
    }
    return false;
}
