#include "services/ServiceCommands.h"

#include "core/Clock.h"
#include "services/Connectivity.h"
#include "services/NetworkFailure.h"
#include "services/ServiceAddresses.h"
#include "services/UpdateCheck.h"
#include "ui/DesktopLauncher.h"
#include "ui/Prompts.h"
#include "ui/WaitDialog.h"
#include "ui/WindowPlacement.h"

#include <QScreen>
#include <QWebEngineView>
#include <QWidget>
#include <algorithm>

ServiceCommands::ServiceCommands(Prompts& prompts, QWidget* window)
    : QObject(window), m_prompts(prompts), m_window(window), m_online(&Connectivity::online) {}

void ServiceCommands::prepareUpdateCheck(const QString& subjectKey) {
    if (m_update)
        return;
    m_update = new UpdateCheck(ServiceAddresses::updateServer(), subjectKey, this);
    connect(m_update, &UpdateCheck::downloaded, this, [this](bool ok) {
        if (m_manualCheckWaits) {
            m_manualCheckWaits = false;
            const bool cancelled = m_wait && m_wait->wasCanceled();
            WaitDialog::dismiss(m_wait);
            if (!cancelled)
                finishManualUpdateCheck(m_update->failureReason());
        } else if (ok && UpdateCheck::verdict(Clock::today()) == UpdateCheck::Verdict::Newer) {
            offerUpdate();
        }
    });
}

void ServiceCommands::startupUpdateCheck() {
    if (m_update)
        m_update->download();
}

void ServiceCommands::offerUpdate() {
    m_prompts.ask(QStringLiteral("信息"), QStringLiteral("软件需要更新"), Prompts::Buttons::Ok);
    DesktopLauncher::startProgram(QStringLiteral("app_upd"));
}

void ServiceCommands::manualUpdateCheck() {
    if (m_manualCheckWaits)
        return;  // the check under way answers
    const bool online = m_online ? m_online() : true;
    if (!online) {
        m_prompts.notice(QStringLiteral("请检查网络连接") + QLatin1Char('\n') +
                         NetworkFailure::offline());
        return;
    }
    // Compares the release information last downloaded. When none was ever read, one
    // download is tried first: without a published date there is nothing to compare.
    if (UpdateCheck::verdict(Clock::today()) == UpdateCheck::Verdict::NoPublishedDate) {
        if (!m_update)
            return;
        m_manualCheckWaits = true;
        // The candidate sees the program at work and may stop waiting; the check itself
        // ends by its deadline.
        m_wait = new WaitDialog(QStringLiteral("正在检查软件更新，请稍候…"), m_window);
        connect(m_wait, &QProgressDialog::canceled, m_update, &UpdateCheck::cancel);
        m_wait->show();
        m_update->download(NetworkFailure::kDeadlineMs);  // joins the start's check if it runs
        return;
    }
    finishManualUpdateCheck();
}

void ServiceCommands::finishManualUpdateCheck(const QString& failure) {
    switch (UpdateCheck::verdict(Clock::today())) {
        case UpdateCheck::Verdict::NoPublishedDate:
            // The designed words, then why: the server's answer held no release date.
            m_prompts.notice(
                QStringLiteral("请检查网络连接") + QLatin1Char('\n') +
                (failure.isEmpty()
                     ? QStringLiteral("服务器 %1 返回的内容中没有版本日期，请稍后再试。")
                           .arg(m_update ? m_update->url().authority() : QString())
                     : failure));
            break;
        case UpdateCheck::Verdict::Newer:
            offerUpdate();
            break;
        case UpdateCheck::Verdict::Current:
            m_prompts.notice(QStringLiteral("已经是最新版本"));
            break;
    }
}

void ServiceCommands::openHelp() {
    const QUrl target = DesktopLauncher::helpTarget();
    if (!target.path().endsWith(QLatin1String(".html"))) {
        DesktopLauncher::openUrl(target);
        return;
    }
    if (!m_helpWindow) {
        m_helpWindow = new QWebEngineView(m_window);
        m_helpWindow->setWindowFlag(Qt::Window);
        m_helpWindow->setObjectName(QStringLiteral("helpWindow"));
        m_helpWindow->setWindowTitle(QStringLiteral("使用帮助"));
        // The help fits the screen's work area, centred over the main window.
        WindowPlacement::centreOver(m_helpWindow, m_window, QSize(900, 640));
    }
    m_helpWindow->load(target);
    m_helpWindow->show();
    m_helpWindow->raise();
    m_helpWindow->activateWindow();
}

void ServiceCommands::openWebPage(const QUrl& address) {
    // Without a browser the candidate at least learns where the page is.
    if (!DesktopLauncher::openUrl(address))
        m_prompts.notice(QStringLiteral("无法打开浏览器，请在浏览器中输入以下地址：\n") +
                         address.toString());
}

void ServiceCommands::openMakerHome() {
    openWebPage(QUrl(QStringLiteral("http://") + ServiceAddresses::makerHost()));
}

void ServiceCommands::openShop() {
    openWebPage(QUrl(QStringLiteral("http://") + ServiceAddresses::makerHost() +
                     QStringLiteral("/gmzx.asp")));
}
