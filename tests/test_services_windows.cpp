/*
 * Drives the main window's backup and restore windows, its update check, its web buttons and its
 * help window, using scripted prompts, real files and a loopback server. For each test, init
 * builds a temporary program folder holding a one-chapter bank, then a MainWindow over it with
 * both BankCopyWindow instances attached, and waits for the first practice page. ScriptedPrompts
 * stands in front of every dialog: planFileName supplies the next file dialog's answer, and texts
 * and shown record what was displayed. The update tests point the program at their server through
 * MINGTU_UPDATE_SERVER. They restore the variable right after MainWindow is constructed, so the
 * address must be taken during construction.
 */
#include "GuiTestMain.h"
#include "PlannedHttpServer.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "app/MainWindow.h"
#include "bank/Bank.h"
#include "core/ProgramFolder.h"
#include "services/BankCopyWindow.h"
#include "services/UpdateCheck.h"
#include "ui/DesktopLauncher.h"
#include "ui/PictureButton.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWebEngineView>

namespace {
// Hashes the whole file, so comparing digests before and after shows whether the bank changed byte
// for byte. A file that cannot be opened gives an empty array, so two unreadable files compare
// equal.
QByteArray digest(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly)
               ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
               : QByteArray();
}

// Takes the addresses the program hands to the desktop, instead of a browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Addresses are kept in call order, duplicates included, so a test can compare the exact
    // sequence of opens.
    QList<QUrl> urls;
public slots:
    // The slot name matters: webButtonsAndHelp registers this object as the http handler by the
    // name "open".
    void open(const QUrl& url) { urls.append(url); }
};
}  // namespace

class TestServicesWindows : public QObject {
    Q_OBJECT
private:
    // The bank sits under Data in the temporary program folder, so tests can read and hash the
    // very file the window uses.
    QString bankPath() const { return m_dir->filePath(QStringLiteral("Data/med.mdb")); }
    QString title() { return m_window->findChild<QLabel*>(QStringLiteral("Label4"))->text(); }

private slots:
    void init() {
        m_dir.reset(new QTemporaryDir);
        // The root is set before the Bank and MainWindow are created, so the objects built next
        // work inside this temporary folder.
        ProgramFolder::setRoot(TestSupport::makeProgramFolder(
            *m_dir,
            QStringLiteral("subject: 原科目 | yuan\n[part] 原来的篇\n[section] S\n[chapter] C\n")));
        m_bank.reset(new Bank);
        m_prompts.reset(new ScriptedPrompts);
        m_window.reset(new MainWindow(*m_bank, *m_prompts));
        m_backup.reset(
            new BankCopyWindow(BankCopyWindow::Mode::Backup, *m_bank, *m_prompts, m_window.get()));
        m_restore.reset(
            new BankCopyWindow(BankCopyWindow::Mode::Restore, *m_bank, *m_prompts, m_window.get()));
        // Hands the main window the two copy windows it should open for backup and restore.
        m_window->setBackupWindows(m_backup.get(), m_restore.get());
        m_window->show();
        // Waits until the practice view has built its first page, so every test starts from a
        // settled window.
        QTRY_COMPARE(m_window->practice()->pagesBuilt(), 1);
    }
    void cleanup() {
        // The copy windows are children of the main window and are also held here. Deleting them
        // first takes them out of their parent while it is alive, so the window's destructor does
        // not delete them a second time.
        m_backup.reset();
        m_restore.reset();
        m_window.reset();
        m_bank.reset();
    }

    void backupWindow() {
        QCOMPARE(m_backup->windowTitle(), QStringLiteral("数据备份"));
        QCOMPARE(m_backup->objectName(), QStringLiteral("TForm13"));
        QVERIFY(m_backup->pathBox()->isReadOnly());
        // Confirming with an empty path only shows the prompt and copies nothing.
        m_backup->confirm();
        QCOMPARE(m_prompts->texts(), QStringList{QStringLiteral("请选择备份路径！")});

        // A cancelled dialog changes nothing; the proposal is the dated name.
        m_backup->choose();
        // With no file name planned the save dialog returns nothing. Only the proposal it was
        // shown is checked, and the box stays empty.
        QVERIFY(
            m_prompts->shown().last().text.contains(QStringLiteral("明途题苑医药软件数据备份")));
        QVERIFY(m_backup->pathBox()->text().isEmpty());

        // A plain file named blocker makes blocker/backup a path whose parent is a file, not a
        // folder, so the backup cannot be opened for writing.
        QFile blocker(m_dir->filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The designed words, then why on a line of its own.
        m_prompts->planFileName(m_dir->filePath(QStringLiteral("blocker/backup")));
        m_backup->choose();
        m_backup->confirm();
        QCOMPARE(m_prompts->texts().last(),
                 QStringLiteral("备份失败，请重试！\n无法打开 %1。\n"
                                "请检查这个文件和它所在的文件夹是否存在、能否读写。")
                     .arg(m_dir->filePath(QStringLiteral("blocker/backup"))));

        const QString target =
            m_dir->filePath(QStringLiteral("明途题苑医药软件数据备份2026-12-12"));
        // A writable target carrying the backup prefix: choose puts it in the read-only box and
        // confirm copies the bank there.
        m_prompts->planFileName(target);
        m_backup->choose();
        QCOMPARE(m_backup->pathBox()->text(), target);
        m_backup->confirm();
        QCOMPARE(m_prompts->texts().last(), QStringLiteral("备份成功！"));
        // bankRows compares the two banks by their rows, not by their bytes.
        QCOMPARE(TestSupport::bankRows(target), TestSupport::bankRows(bankPath()));
    }

    // Backups are proposed among the candidate's documents (their home when there is no such
    // folder), where they outlive a reinstalled program; a restore looks there first.
    void backupFolderProposed_data() {
        QTest::addColumn<bool>("withDocuments");
        QTest::newRow("documents folder") << true;
        QTest::newRow("no documents folder") << false;
    }
    void backupFolderProposed() {
        QFETCH(bool, withDocuments);
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        // Home and config both point at a temporary folder, so the documents location is worked
        // out from that folder alone.
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
        const QString documents = home.filePath(QStringLiteral("Documents"));
        if (withDocuments)
            QVERIFY(QDir().mkpath(documents));
        const QString expected = withDocuments ? documents : home.path();

        m_backup->choose();
        m_restore->choose();
        // The environment is put back before any comparison, so a failing check cannot leave HOME
        // pointing at a folder that is about to be deleted.
        qputenv("HOME", oldHome);
        // A variable that was unset before is unset again, not set to an empty value.
        if (oldConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig);
        const QList<ScriptedPrompts::Shown>& shown = m_prompts->shown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].kind, QStringLiteral("save"));
        // The save dialog proposes a file inside the expected folder; the open dialog is handed
        // the folder itself.
        QCOMPARE(QFileInfo(shown[0].text).absolutePath(), expected);
        QVERIFY(QFileInfo(shown[0].text)
                    .fileName()
                    .startsWith(QStringLiteral("明途题苑医药软件数据备份")));
        QCOMPARE(shown[1].kind, QStringLiteral("open"));
        QCOMPARE(shown[1].text, expected);
    }

    void restoreWindow() {
        QCOMPARE(m_restore->windowTitle(), QStringLiteral("数据还原"));
        // Unlike the backup box this one is editable, which is why restore checks that the text
        // still matches the file accepted through choose.
        QVERIFY(!m_restore->pathBox()->isReadOnly());
        const QString good = m_dir->filePath(QStringLiteral("明途题苑医药软件数据备份2026-01-01"));
        TestSupport::writeBank(
            good,
            QStringLiteral(
                "subject: 备份科目 | beifen\n[part] 备份的篇\n[section] S\n[chapter] 备份的章\n"));
        // The live bank's hash before any attempt; every refused restore must leave it unchanged.
        const QByteArray original = digest(bankPath());

        // Text made only of spaces counts as no path.
        m_restore->pathBox()->setText(QStringLiteral("   "));
        m_restore->confirm();
        QCOMPARE(m_prompts->texts().last(), QStringLiteral("请选择恢复路径！"));

        // Typed by hand, never accepted through "...": not restored.
        const QString typedByHand = QStringLiteral(
            "恢复失败，请重试!\n请点“...”选择您备份的文件，不要直接改动“数据备份文件”一栏。");
        // Setting the box directly, without choose, never counts as accepted.
        m_restore->pathBox()->setText(good);
        m_restore->confirm();
        QCOMPARE(m_prompts->texts().last(), typedByHand);
        QCOMPARE(digest(bankPath()), original);

        // A file without the backup name is refused; the box keeps its text.
        const QString renamed = m_dir->filePath(QStringLiteral("copy.mdb"));
        QVERIFY(QFile::copy(good, renamed));
        // choose refuses this file before anything else happens, so the box keeps the text set
        // earlier.
        m_prompts->planFileName(renamed);
        m_restore->choose();
        QCOMPARE(m_prompts->texts().last(), QStringLiteral("请恢复您备份的文件！"));
        QCOMPARE(m_restore->pathBox()->text(), good);

        // Accepted, then the box edited: the box must still name the accepted file.
        m_prompts->planFileName(good);
        m_restore->choose();
        m_restore->pathBox()->setText(good + QStringLiteral("x"));
        m_restore->confirm();
        QCOMPARE(m_prompts->texts().last(), typedByHand);
        QCOMPARE(digest(bankPath()), original);

        // A file that is no backup: the designed words, then why, naming the file.
        const QString zipped = m_dir->filePath(QStringLiteral("明途题苑医药软件数据备份.zip"));
        QFile zip(zipped);
        QVERIFY(zip.open(QIODevice::WriteOnly));
        zip.write(QByteArray("PK\x03\x04\x14\0\0\0", 8) + "compressed backup");
        zip.close();
        // The name carries the backup prefix, so choose accepts it and it is refused only at
        // confirm, by its content.
        m_prompts->planFileName(zipped);
        m_restore->choose();
        m_restore->confirm();
        QCOMPARE(m_prompts->texts().last(),
                 QStringLiteral("恢复失败，请重试!\n所选文件是压缩文件，不是题库备份：%1\n"
                                "请先解压缩，再选择其中的备份文件。")
                     .arg(zipped));
        QCOMPARE(digest(bankPath()), original);

        m_prompts->planFileName(good);
        // Accepts the good backup through the dialog; the box is then set to the same text, so it
        // still matches and confirm restores.
        m_restore->choose();

        m_restore->pathBox()->setText(good);
        // Counted before confirm, so the rebuild caused by the restore can be told apart from
        // earlier builds.
        const int built = m_window->practice()->pagesBuilt();
        m_restore->confirm();
        QCOMPARE(m_prompts->texts().last(), QStringLiteral("成功恢复数据！"));
        QCOMPARE(TestSupport::bankRows(bankPath()), TestSupport::bankRows(good));
        // The replaced bank is kept beside it with .bak appended, byte for byte as it was before.
        QCOMPARE(digest(bankPath() + QStringLiteral(".bak")), original);
        // The program shows the restored bank at once.
        QTRY_COMPARE(m_window->practice()->pagesBuilt(), built + 1);
        QCOMPARE(title(), QStringLiteral("明途题苑 中级职称  备份科目"));
        QCOMPARE(m_window->practice()->tree()->topLevelItem(0)->text(0),
                 QStringLiteral("备份的篇"));
    }

    // The start-up check and then the manual check, against a real server on loopback.
    void updateChecks_data() {
        QTest::addColumn<QByteArray>("tmpIni");            // before the start; empty: no file
        QTest::addColumn<QList<QByteArray>>("responses");  // one per download, in order
        QTest::addColumn<bool>("offeredAtStart");
        QTest::addColumn<QString>("manual");  // what the manual check says
        QTest::addColumn<int>("requests");    // a manual check downloads only without a date
        // Builds a successful answer holding a Date key under [File1], the same form as the ini
        // files written by the test.
        const auto date = [](const QByteArray& value) {
            return PlannedHttpServer::answer("200 OK", "[File1]\r\nDate=" + value + "\r\n");
        };
        const QByteArray html = PlannedHttpServer::answer("200 OK", "<html>维护中</html>");
        const QByteArray notFound = PlannedHttpServer::answer("404 Not Found", "");
        const QString offer = QStringLiteral("软件需要更新");
        const QString current = QStringLiteral("已经是最新版本");
        // The designed words, then the reason on a line of its own.
        const QString offline = QStringLiteral("请检查网络连接\n");
        QTest::newRow("no tmp.ini, every download fails")
            << QByteArray() << QList<QByteArray>{notFound, notFound} << false << offline << 2;
        QTest::newRow("an HTML page")
            << QByteArray() << QList<QByteArray>{html, html} << false << offline << 2;
        // The start-up download gets 404 and the manual check's own download gets the newer date,
        // so only the manual check offers the update and the server sees two requests.
        QTest::newRow("the manual check's own download finds a newer date")
            << QByteArray() << QList<QByteArray>{notFound, date("2011-10-12")} << false << offer
            << 2;
        // With one successful answer at start-up, the manual check reuses the date it read and
        // does not download again; the server sees one request.
        QTest::newRow("quoted newer")
            << QByteArray() << QList<QByteArray>{date("\"2011-10-12\"")} << true << offer << 1;
        QTest::newRow("newer") << QByteArray() << QList<QByteArray>{date("2011-10-12")} << true
                               << offer << 1;
        QTest::newRow("equal") << QByteArray() << QList<QByteArray>{date("2011-10-11")} << false
                               << current << 1;
        QTest::newRow("older") << QByteArray() << QList<QByteArray>{date("2011-10-10")} << false
                               << current << 1;
        // The start-up download fails, and the manual check answers from the date already in
        // tmp.ini, equal to predate.ini, without another download.
        QTest::newRow("download fails, the last date read is current")
            << QByteArray("[File1]\nDate=2011-10-11\n") << QList<QByteArray>{notFound} << false
            << current << 1;
    }
    void updateChecks() {
        QFETCH(QByteArray, tmpIni);
        QFETCH(QList<QByteArray>, responses);
        QFETCH(bool, offeredAtStart);
        QFETCH(QString, manual);
        QFETCH(int, requests);
        const auto write = [&](const char* name, const QByteArray& content) {
            QFile f(m_dir->filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        };
        // predate.ini holds the date each downloaded date is compared against: a later one offers
        // the update, an equal or earlier one reports the program current.
        write("predate.ini", "[File1]\nDate=2011-10-11\n");
        if (!tmpIni.isEmpty())
            write("tmp.ini", tmpIni);
        PlannedHttpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        server.responses = responses;
        const QByteArray before = qgetenv("MINGTU_UPDATE_SERVER");
        // The variable is set only for the construction below and put back straight after it.
        qputenv("MINGTU_UPDATE_SERVER", "127.0.0.1:" + QByteArray::number(server.serverPort()));
        Bank bank;
        ScriptedPrompts prompts;
        MainWindow window(bank, prompts);
        qputenv("MINGTU_UPDATE_SERVER", before);
        // Reports a network as present, so both checks go to the server.
        window.setConnectivityTest([] { return true; });
        auto* check = window.findChild<UpdateCheck*>();
        QVERIFY(check);
        QSignalSpy downloads(check, &UpdateCheck::downloaded);
        window.show();
        // The start-up check emits downloaded once when its download ends, whether it succeeded or
        // not; the wait allows up to ten seconds.
        QTRY_COMPARE_WITH_TIMEOUT(downloads.size(), 1, 10000);
        QCOMPARE(prompts.texts().contains(QStringLiteral("软件需要更新")), offeredAtStart);

        // Cleared so that only the manual check's single message is counted.
        prompts.clear();
        window.button(QStringLiteral("rjsj"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(!prompts.shown().isEmpty(), 10000);
        QCOMPARE(prompts.texts().size(), 1);
        // Offline messages start with the designed words and a newline, followed by a reason that
        // names the server address. Only the start and the address are checked.
        if (manual.endsWith(QLatin1Char('\n')))
            QVERIFY2(prompts.texts().first().startsWith(manual) &&
                         prompts.texts().first().contains(
                             QStringLiteral("127.0.0.1:%1").arg(server.serverPort())),
                     qPrintable(prompts.texts().first()));
        else
            QCOMPARE(prompts.texts().first(), manual);
        if (manual == QLatin1String("软件需要更新"))
            QCOMPARE(prompts.shown().last().caption, QStringLiteral("信息"));
        // Counts the downloads of both checks together.
        QCOMPARE(server.requests.size(), requests);
    }

    // A manual check that has to download shows the wait over the main window; 取消 ends
    // it at once with no message, and the next check may run.
    void manualUpdateCheckWaitsVisiblyAndCancels() {
        QTcpServer silent;  // accepts and never answers
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        const QByteArray before = qgetenv("MINGTU_UPDATE_SERVER");
        qputenv("MINGTU_UPDATE_SERVER", "127.0.0.1:" + QByteArray::number(silent.serverPort()));
        Bank bank;
        ScriptedPrompts prompts;
        MainWindow window(bank, prompts);
        qputenv("MINGTU_UPDATE_SERVER", before);
        window.setConnectivityTest([] { return true; });
        auto* check = window.findChild<UpdateCheck*>();
        QVERIFY(check);
        window.show();
        // The silent server keeps the start-up check downloading, so the manual check has a
        // download to join.
        QTRY_VERIFY(check->isDownloading());  // the start's own check, still waiting

        window.button(QStringLiteral("rjsj"))->click();  // joins it
        QProgressDialog* wait = window.findChild<QProgressDialog*>();
        QVERIFY(wait && wait->isVisible());
        QCOMPARE(wait->labelText(), QStringLiteral("正在检查软件更新，请稍候…"));
        QCOMPARE(window.cursor().shape(), Qt::BusyCursor);
        window.button(QStringLiteral("rjsj"))->click();  // a second click adds no second wait
        QCOMPARE(window.findChildren<QProgressDialog*>().size(), 1);
        // The wait dialog's button cancels. The check stops downloading at once, before the event
        // loop runs again.
        wait->findChild<QPushButton*>()->click();
        QVERIFY(!check->isDownloading());
        QVERIFY(prompts.texts().isEmpty());
        // The dialog disappears only after the event loop runs, so the test waits for it.
        QTRY_VERIFY(!window.findChild<QProgressDialog*>());
        QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
    }

    void manualUpdateCheckOfflineAndUpdater() {
        QFile app(m_dir->filePath(QStringLiteral("app_upd")));
        QVERIFY(app.open(QIODevice::WriteOnly));
        // The script creates a file named started beside itself, so the test can see that the
        // update program was launched.
        app.write("#!/bin/sh\ntouch \"$(dirname \"$0\")/started\"\n");
        app.close();
        // Without the owner's execute bit the script could not be started.
        app.setPermissions(app.permissions() | QFile::ExeOwner);
        const auto write = [&](const char* name, const QByteArray& content) {
            QFile f(m_dir->filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        };
        write("predate.ini", "[File1]\nDate=2011-10-11\n");
        // tmp.ini holds a later date than predate.ini, so once online the manual check has a newer
        // date to offer.
        write("tmp.ini", "[File1]\nDate=2011-10-12\n");

        // Reported offline: the message appears at once, naming the missing connection as the
        // reason.
        m_window->setConnectivityTest([] { return false; });
        m_window->button(QStringLiteral("rjsj"))->click();
        QCOMPARE(m_prompts->texts().last(),
                 QStringLiteral("请检查网络连接\n本机没有可用的网络连接，请检查网线或无线网络。"));

        m_window->setConnectivityTest([] { return true; });
        m_window->button(QStringLiteral("rjsj"))->click();
        QCOMPARE(m_prompts->shown().last().caption, QStringLiteral("信息"));
        QCOMPARE(m_prompts->shown().last().text, QStringLiteral("软件需要更新"));
        // The update program starts asynchronously, so the test waits for its marker file.
        QTRY_VERIFY(QFile::exists(m_dir->filePath(QStringLiteral("started"))));
    }

    void webButtonsAndHelp() {
        UrlCatcher catcher;
        // Catching http keeps the buttons from opening a browser; the handler is removed before
        // comparing.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
        m_window->button(QStringLiteral("zxkf"))->click();
        m_window->button(QStringLiteral("zxsc"))->click();
        m_window->button(QStringLiteral("zxkf"))->click();
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QCOMPARE(catcher.urls,
                 (QList<QUrl>{QUrl("http://127.0.0.1:9"), QUrl("http://127.0.0.1:9/gmzx.asp"),
                              QUrl("http://127.0.0.1:9")}));

        // Without a viewer for compiled help the help pages open in the program's own window.
        QFile chm(m_dir->filePath(QStringLiteral("hlp.chm")));
        // An empty hlp.chm plus help/index.html give helpTarget both choices to pick from.
        QVERIFY(chm.open(QIODevice::WriteOnly));
        chm.close();
        QDir(m_dir->path()).mkpath(QStringLiteral("help"));
        QFile page(m_dir->filePath(QStringLiteral("help/index.html")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><body>帮助首页</body></html>");
        page.close();
        const QUrl target = DesktopLauncher::helpTarget();
        // Where helpTarget picks the .chm, the desktop would open it, so the in-program window
        // cannot be tested on this machine.
        if (target.path().endsWith(QLatin1String(".chm")))
            QSKIP("this machine has a viewer for compiled help");
        m_window->button(QStringLiteral("sybz"))->click();
        QWebEngineView* help = m_window->helpWindow();
        QVERIFY(help && help->isVisible());
        QCOMPARE(help->windowTitle(), QStringLiteral("使用帮助"));
        // The page loads asynchronously, so the test waits until the view reports the index page.
        QTRY_COMPARE(help->url(),
                     QUrl::fromLocalFile(m_dir->filePath(QStringLiteral("help/index.html"))));
    }

private:
    // Every member is recreated by init for each test, so no test sees another's folder, bank or
    // prompts.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Bank> m_bank;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<BankCopyWindow> m_backup;
    std::unique_ptr<BankCopyWindow> m_restore;
};

MINGTU_GUI_TEST_MAIN(TestServicesWindows)
#include "test_services_windows.moc"
