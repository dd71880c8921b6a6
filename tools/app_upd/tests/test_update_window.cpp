/*
 * Builds UpdateWindow from release files in a temporary folder and checks the texts of its labels
 * and buttons. It then checks how the download address is formed, either from the
 * MINGTU_MAKER_HOST environment variable or from the compiled-in default.
 */
#include "UpdateWindow.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// The window's texts and the download address; the buttons are not clicked, since one of
// them starts the desktop's browser.
class TestUpdateWindow : public QObject {
    Q_OBJECT
private slots:
    void showsBothReleases();
    void unknownPublishedRelease();
    void downloadPageHost();

private:
    static QString allText(const QWidget& window);
};

// Joins the texts of every label and button child, one per line, so a test can look for a phrase
// without knowing which widget holds it.
QString TestUpdateWindow::allText(const QWidget& window) {
    QString text;
    for (const QLabel* label : window.findChildren<QLabel*>())
        text += label->text() + QLatin1Char('\n');
    for (const QPushButton* button : window.findChildren<QPushButton*>())
        text += button->text() + QLatin1Char('\n');
    return text;
}

void TestUpdateWindow::showsBothReleases() {
    QTemporaryDir dir;
    QFile installed(dir.filePath("predate.ini"));
    QVERIFY(installed.open(QIODevice::WriteOnly));
    installed.write("[File1]\nDate=2026-12-01\n");
    installed.close();
    // The capital T makes the window's data also go through the case-insensitive file lookup.
    QFile published(dir.filePath("Tmp.ini"));
    QVERIFY(published.open(QIODevice::WriteOnly));
    published.write("[File1]\nDate=2027-03-15\n");
    published.close();

    UpdateWindow window(ReleaseInfo::read(dir.path()));
    QCOMPARE(window.windowTitle(), QStringLiteral("软件升级"));
    const QString text = allText(window);
    QVERIFY(text.contains(QStringLiteral("2026-12-01")));
    QVERIFY(text.contains(QStringLiteral("2027-03-15")));
    QVERIFY(text.contains(QStringLiteral("有新版本发布了")));
    QVERIFY(text.contains(QStringLiteral("Data/med.mdb")));
    QVERIFY(text.contains(QStringLiteral("数据备份")));
    QVERIFY(text.contains(QStringLiteral("打开下载页面")));
    QVERIFY(text.contains(QStringLiteral("关闭")));
}

void TestUpdateWindow::unknownPublishedRelease() {
    QTemporaryDir dir;
    UpdateWindow window(ReleaseInfo::read(dir.path()));
    const QString text = allText(window);
    // The labels hold rich text, so the bold markup is part of what is compared.
    QVERIFY(text.contains(QStringLiteral("当前安装的版本：<b>未知</b>")));
    QVERIFY(text.contains(QStringLiteral("最新发布的版本：<b>暂时无法得知</b>")));
}

void TestUpdateWindow::downloadPageHost() {
    // The variable is unset first so that the compiled-in host is used, and unset again at the end
    // so that no later test sees the override.
    qunsetenv("MINGTU_MAKER_HOST");
    QCOMPARE(UpdateWindow::downloadPage(),
             QUrl(QStringLiteral("http://%1/xiazai.asp").arg(QStringLiteral(MINGTU_MAKER_HOST))));
    // The spaces around the value must be trimmed before it becomes the URL's host and port.
    qputenv("MINGTU_MAKER_HOST", " 127.0.0.1:8080 ");
    QCOMPARE(UpdateWindow::downloadPage(),
             QUrl(QStringLiteral("http://127.0.0.1:8080/xiazai.asp")));
    qunsetenv("MINGTU_MAKER_HOST");
}

QTEST_MAIN(TestUpdateWindow)
#include "test_update_window.moc"
