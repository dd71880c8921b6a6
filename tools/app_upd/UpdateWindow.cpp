/*
 * Builds the updater's window: a heading, the installed and published dates with a status line, a
 * reminder to back up data, and buttons that open the download page or close the window. Its look
 * comes from a style sheet keyed to object names. The download address uses a host from the
 * environment, or the host built in when the environment gives none.
 */
#include "UpdateWindow.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Dates are escaped because the label renders rich text; the fallback is a fixed literal and goes
// in unescaped.
QString orUnknown(const QString& date, const char* unknown) {
    return date.isEmpty() ? QString::fromUtf8(unknown) : date.toHtmlEscaped();
}

// One more line only where it is certain; the main program decides on its own whether to
// start the updater at all.
QString statusText(const ReleaseInfo& release) {
    if (release.newerPublished())
        return QStringLiteral("<br>有新版本发布了，欢迎下载安装。");
    // A published date that is known but not later, or that cannot be parsed, adds no line.
    if (release.publishedDate().isEmpty())
        return QStringLiteral("<br>可以打开下载页面查看最新版本。");
    return {};
}
}  // namespace

// The flags give the window a title bar and a close button only.
UpdateWindow::UpdateWindow(const ReleaseInfo& release, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    // This name is what the #UpdateWindow selector in the style sheet matches.
    setObjectName(QStringLiteral("UpdateWindow"));
    setWindowTitle(QStringLiteral("软件升级"));
    setStyleSheet(QStringLiteral(
        "QWidget#UpdateWindow { background: #eef5f7; }"
        "QLabel#heading { background: #00868f; color: white; font-size: 17px;"
        " font-weight: bold; padding: 10px 14px; }"
        "QLabel#versions { font-size: 14px; }"
        "QPushButton { background: #00868f; color: white; border: none; border-radius: 3px;"
        " padding: 6px 18px; }"
        "QPushButton:hover { background: #0a9aa4; }"));

    auto* heading = new QLabel(QStringLiteral("明途题苑 软件升级"), this);
    heading->setObjectName(QStringLiteral("heading"));

    auto* versions = new QLabel(this);
    versions->setObjectName(QStringLiteral("versions"));
    // All three values go in through one arg call, so a '%' inside a date is not replaced a second
    // time.
    versions->setText(QStringLiteral("当前安装的版本：<b>%1</b><br>最新发布的版本：<b>%2</b>%3")
                          .arg(orUnknown(release.installedDate(), "未知"),
                               orUnknown(release.publishedDate(), "暂时无法得知"),
                               statusText(release)));

    auto* advice = new QLabel(
        QStringLiteral("您的题库、我的收藏和错题题库都保存在程序目录下的 Data/med.mdb 文件里。"
                       "安装新版本之前，建议先在主界面点击“数据备份”保存一份，"
                       "以便安装后用“数据还原”找回您的学习记录。"),
        this);
    advice->setWordWrap(true);

    auto* open = new QPushButton(QStringLiteral("打开下载页面"), this);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    // Making it the default lets Enter press the download button.
    open->setDefault(true);
    connect(open, &QPushButton::clicked, this, &UpdateWindow::openDownloadPage);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    // The stretch pushes both buttons to the right edge.
    buttons->addStretch();
    buttons->addWidget(open);
    buttons->addWidget(close);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(18, 14, 18, 16);
    body->setSpacing(12);
    body->addWidget(versions);
    body->addWidget(advice);
    body->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    // With no outer margins the heading spans the full width; the body keeps its own margins.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(heading);
    layout->addLayout(body);
    setFixedWidth(460);
}

QUrl UpdateWindow::downloadPage() {
    // A variable that is unset or holds only whitespace falls back to the host built in.
    QString host = qEnvironmentVariable("MINGTU_MAKER_HOST").trimmed();
    if (host.isEmpty())
        host = QStringLiteral(MINGTU_MAKER_HOST);
    return QUrl(QStringLiteral("http://%1/xiazai.asp").arg(host));
}

void UpdateWindow::openDownloadPage() {
    const QUrl page = downloadPage();
    // When no browser opens, the address is shown so it can be typed in by hand.
    if (!QDesktopServices::openUrl(page)) {
        QMessageBox::information(
            this, windowTitle(),
            QStringLiteral("无法打开浏览器，请在浏览器中输入以下地址下载新版本：\n%1")
                .arg(page.toString()));
    }
}
