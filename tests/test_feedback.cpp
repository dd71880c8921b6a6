/*
 * Exercises the feedback path from the window down to the SQL statement. A plain sender records
 * each report and returns a planned result, so the window's messages, the busy state and the
 * cleared form can be checked without a database. The real ODBC sender is pointed at loopback
 * listeners that are closed, silent or unresolvable, to check how fast it fails and what reason it
 * gives. FeedbackDelivery runs a sender on a worker: start must come before finished, and a cancel
 * ends it at once without a reason. The window reads its server from an environment variable,
 * which each window test sets and then unsets.
 */
#include "GuiTestMain.h"
#include "PageWait.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "core/ProgramFolder.h"
#include "services/FeedbackDelivery.h"
#include "services/FeedbackSender.h"
#include "services/FeedbackWindow.h"
#include "services/ServiceAddresses.h"
#include "ui/BrowserPage.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {
// Stands in for the maker's SQL Server, which cannot run here.
class PlannedSender : public FeedbackSender {
public:
    // Returns false without recording if already cancelled; otherwise it always appends the
    // report, even when failing, so a failed try followed by a good one leaves two entries in
    // sent.
    bool send(const FeedbackReport& report, QString* error,
              const std::atomic<bool>& cancelled) override {
        if (cancelled)
            return false;
        sent.append(report);
        if (!succeed && error)
            *error = QStringLiteral("planned failure");
        return succeed;
    }
    // Chosen by each test before a send; when false the error text is filled so the window has a
    // reason to show.
    bool succeed = true;
    QList<FeedbackReport> sent;
};

// Builds a report whose text holds both quote kinds, a line break and an SQL fragment, with reason
// flags 2 and 6 set; these must come back unchanged from the table and as "1" in columns 5 and 9.
FeedbackReport sampleReport() {
    FeedbackReport report;
    report.subject = QStringLiteral("职业病");
    report.questionId = QStringLiteral("123");
    report.questionText = QStringLiteral("患者诉\"胸痛\"，医生说'先做心电图'");
    report.reasons[2] = true;  // 试题不属于本学科
    report.reasons[6] = true;  // 解题思路图片不显示
    report.remark = QStringLiteral("第一行');drop table yiyao;--\n第二行");
    return report;
}
}  // namespace

// Each private slot is one Qt Test case; deliveryFailures_data supplies the three rows that
// deliveryFailures runs once each.
class TestFeedback : public QObject {
    Q_OBJECT
private slots:
    // The statement and its values, run against a real SQL engine: the row stored equals
    // what the candidate typed, quotes and line breaks included.
    void storesTheValuesAsTyped() {
        QTemporaryDir dir;
        {
            // A named connection keeps this SQLite file apart from the application's default
            // connection.
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("remote"));
            db.setDatabaseName(dir.filePath(QStringLiteral("remote.db")));
            QVERIFY(db.open());
            // The fourteen untyped columns match the order insert fills: subject, id, question
            // text, ten reason flags, remark.
            QSqlQuery(db).exec(
                QStringLiteral("create table yiyao (kemu, tihao, tigan, tupian, kaoshidg, xueke, "
                               "chenjiu, cuobiezi,"
                               " silutigan, silutp, siluddaan, silucbz, shiticf, shuoming)"));
            const FeedbackReport report = sampleReport();
            QString error;
            // insert builds the statement and sends the report's values; error carries the
            // driver's text when it fails.
            QVERIFY2(FeedbackSender::insert(db, report, &error), qPrintable(error));

            QSqlQuery row(db);
            QVERIFY(row.exec(QStringLiteral("select * from yiyao")));
            QVERIFY(row.next());
            QStringList stored;
            // Reading all fourteen columns by position checks the order as well as the values;
            // flags 2 and 6 land at positions 5 and 9.
            for (int i = 0; i < 14; ++i)
                stored << row.value(i).toString();
            QCOMPARE(stored, (QStringList{"职业病", "123", "患者诉\"胸痛\"，医生说'先做心电图'",
                                          "0", "0", "1", "0", "0", "0", "1", "0", "0", "0",
                                          "第一行');drop table yiyao;--\n第二行"}));
            // Exactly one row: the remark's "');drop table" text was stored as data, and the
            // select still worked because the table still exists.
            QVERIFY(!row.next());
        }
        // Called only after the block has destroyed every QSqlDatabase and QSqlQuery copy; Qt
        // warns about a connection still in use if any remain.
        QSqlDatabase::removeDatabase(QStringLiteral("remote"));
        // The statement must end its fixed column list with "values(", so the values follow
        // separately and are not pasted into the text.
        QVERIFY(FeedbackSender::insertStatement().startsWith(QStringLiteral(
            "insert into yiyao (kemu,tihao,tigan,tupian , kaoshidg ,xueke , chenjiu , cuobiezi ,"
            " silutigan ,silutp,siluddaan , silucbz ,shiticf ,shuoming) values(")));
    }

    void connectionItemsInOnePlace() {
        // The host:port argument is split into separate SERVER and PORT items in the connection
        // string.
        OdbcFeedbackSender sender(QStringLiteral("db.example.org:14330"));
        const OdbcFeedbackSender::ConnectionItems& items = sender.items();
        QCOMPARE(items.provider, QStringLiteral("SQLOLEDB.1"));
        QCOMPARE(items.userId, QStringLiteral("sa"));
        QCOMPARE(items.catalog, QStringLiteral("zuzuzed"));
        QCOMPARE(items.password, QStringLiteral("qmrvtlpdhzkwe482"));
        // Security info must not persist with the connection.
        QVERIFY(!items.persistSecurityInfo);
        const QString text = OdbcFeedbackSender::connectionString(items);
        for (const char* piece : {"SERVER=db.example.org;", "PORT=14330;", "DATABASE={zuzuzed};",
                                  "UID={sa};", "PWD={qmrvtlpdhzkwe482};", "ClientCharset=UTF-8"})
            QVERIFY2(text.contains(QLatin1String(piece)), qPrintable(text));
        // The login time-out of 10 seconds is what keeps the failing sends below under their 12
        // and 15 second limits.
        QVERIFY(OdbcFeedbackSender::connectOptions().contains(
            QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=10")));

        // The environment variable overrides the built-in address; once unset, a non-empty default
        // must remain.
        qputenv("MINGTU_FEEDBACK_SERVER", "127.0.0.1:1");
        QCOMPARE(ServiceAddresses::feedbackServer(), QStringLiteral("127.0.0.1:1"));
        qunsetenv("MINGTU_FEEDBACK_SERVER");
        QVERIFY(!ServiceAddresses::feedbackServer().isEmpty());
    }

    // The real driver against loopback: nobody listening, and a server that accepts the
    // connection but never answers. Both fail, the second within the time-out.
    void realDriverFailsWithinTheTimeOut() {
        // Listening on port zero gets a free port from the system; closing it at once leaves a
        // port where a connect is refused.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 closedPort = probe.serverPort();
        probe.close();

        QElapsedTimer clock;
        clock.start();
        QString error;
        OdbcFeedbackSender nobody(QStringLiteral("127.0.0.1:%1").arg(closedPort));
        // Never set, so the driver runs until it succeeds or fails on its own.
        const std::atomic<bool> wanted{false};
        QVERIFY(!nobody.send(sampleReport(), &error, wanted));
        QVERIFY2(!error.isEmpty(), "no reason given");
        QVERIFY(clock.elapsed() < 12000);

        // The listen backlog completes the TCP handshake, so the driver connects and then waits
        // for a login reply that never comes.
        QTcpServer silent;  // the kernel accepts; nobody ever reads or writes
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        clock.restart();
        OdbcFeedbackSender mute(QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()));
        QVERIFY(!mute.send(sampleReport(), &error, wanted));
        QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));
    }

    // The way to the server, end to end with the real driver: each failure ends by the
    // deadline and names its reason; a cancel ends at once and says nothing.
    void deliveryFailures_data() {
        QTest::addColumn<QString>("where");  // closed, silent, unknown
        QTest::addColumn<QString>("reason");
        QTest::newRow("nobody listening") << "closed"
                                          << "无法连接服务器 %1：服务器拒绝连接，请稍后再试。";
        QTest::newRow("a server that accepts and never answers")
            << "silent"
            << "连接超时：服务器 %1 在 2 秒内没有响应，请稍后再试。";
        QTest::newRow("a host name that does not exist")
            << "unknown"
            << "无法连接服务器 %1：找不到该服务器（域名无法解析），请检查网络连接。";
    }
    void deliveryFailures() {
        QFETCH(QString, where);
        QFETCH(QString, reason);
        QTcpServer listener;
        QVERIFY(listener.listen(QHostAddress::LocalHost));
        QString server = QStringLiteral("127.0.0.1:%1").arg(listener.serverPort());
        // Closed: the port refuses. Silent: the listener stays open but never answers. Unknown: a
        // name under the reserved .invalid domain, which never resolves.
        if (where == QLatin1String("closed"))
            listener.close();
        if (where == QLatin1String("unknown"))
            server = QStringLiteral("feedback.mingtu.invalid");
        OdbcFeedbackSender sender(server);
        FeedbackDelivery delivery(sender);
        // With a 1500 ms deadline the 2500 ms check below leaves room for thread start-up and
        // signal delivery; the 5000 ms wait only guards against a hang.
        delivery.setDeadline(1500);
        QSignalSpy finished(&delivery, &FeedbackDelivery::finished);
        QElapsedTimer clock;
        clock.start();
        delivery.start(sampleReport(), server);
        // start returns at once with the send running on another thread.
        QVERIFY(delivery.isRunning());
        QVERIFY(finished.wait(5000));
        QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(0).toBool(), false);
        // Each reason embeds the server exactly as passed, so the unknown case shows the bare host
        // name without a port.
        QCOMPARE(finished.first().at(1).toString(), reason.arg(server));
        QVERIFY(!delivery.isRunning());
    }

    // A cancel while the driver waits on a silent server: finished at once without a
    // reason, and the report is not stored when the driver gets through after all.
    void cancelWhileSending() {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        const QString server = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());
        // Sleeps 300 ms and then reports stored only if no cancel arrived meanwhile, so a cancel
        // at about 100 ms must leave stored false.
        struct SlowSender : FeedbackSender {
            bool send(const FeedbackReport&, QString* error,
                      const std::atomic<bool>& cancelled) override {
                QThread::msleep(300);  // the driver's login
                stored = !cancelled;
                if (error)
                    *error = QStringLiteral("given up");
                return stored;
            }
            std::atomic<bool> stored{false};
        } sender;
        {
            FeedbackDelivery delivery(sender);
            QSignalSpy finished(&delivery, &FeedbackDelivery::finished);
            delivery.start(sampleReport(), server);
            QTRY_VERIFY(silent.hasPendingConnections() || silent.isListening());
            QTest::qWait(100);  // the probe is through, the worker in the driver
            // cancel emits finished synchronously, which is why the spy holds one entry without
            // waiting.
            delivery.cancel();
            QCOMPARE(finished.size(), 1);
            QCOMPARE(finished.first().at(0).toBool(), false);
            // An empty reason tells the caller not to show a message for a cancel.
            QCOMPARE(finished.first().at(1).toString(), QString());
            QVERIFY(!delivery.isRunning());
        }  // waits for the worker
        // Read after the delivery's destructor has joined the worker, so the sender's last write
        // is visible.
        QVERIFY(!sender.stored);
    }

    // While a report is on its way the window shows the wait over itself; 取消 ends it
    // without a message and keeps the report for another try.
    void windowShowsTheWaitAndCancels() {
        QTemporaryDir dir;
        ProgramFolder::setRoot(TestSupport::makeProgramFolder(dir, QStringLiteral("[part] P\n")));
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        qputenv("MINGTU_FEEDBACK_SERVER", "127.0.0.1:" + QByteArray::number(server.serverPort()));
        // Loops until cancelled, keeping the progress dialog up until its button is pressed.
        struct HangingSender : FeedbackSender {
            bool send(const FeedbackReport&, QString*,
                      const std::atomic<bool>& cancelled) override {
                while (!cancelled)
                    QThread::msleep(20);
                return false;
            }
        } sender;
        ScriptedPrompts prompts;
        FeedbackWindow window(prompts, sender);
        window.load(QStringLiteral("职业病"), QStringLiteral("123"), QStringLiteral("题干"), {});
        window.present();
        window.remark()->setPlainText(QStringLiteral("说明"));
        QTest::mouseClick(window.sendButton(), Qt::LeftButton);
        QProgressDialog* wait = nullptr;
        // The dialog appears after the click returns, so the test polls until it exists and is
        // shown.
        QTRY_VERIFY((wait = window.findChild<QProgressDialog*>()) && wait->isVisible());
        QCOMPARE(wait->labelText(), QStringLiteral("正在发送反馈，请稍候…"));
        QCOMPARE(wait->windowModality(), Qt::WindowModal);
        // The busy cursor must go back to the arrow once the dialog is gone.
        QCOMPARE(window.cursor().shape(), Qt::BusyCursor);
        auto* cancel = wait->findChild<QPushButton*>();
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QStringLiteral("取消"));
        cancel->click();
        QVERIFY(!wait->isVisible());
        // No prompt at all after a cancel, and the remark and enabled button allow another try.
        QVERIFY(prompts.texts().isEmpty());
        QVERIFY(window.sendButton()->isEnabled());
        QCOMPARE(window.remark()->toPlainText(), QStringLiteral("说明"));
        // The dialog is deleted later, not at the click, hence the polling check.
        QTRY_VERIFY(!window.findChild<QProgressDialog*>());
        QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
        qunsetenv("MINGTU_FEEDBACK_SERVER");
    }

    void windowSendsWhatWasTicked() {
        QTemporaryDir dir;
        ProgramFolder::setRoot(TestSupport::makeProgramFolder(dir, QStringLiteral("[part] P\n")));
        ScriptedPrompts prompts;
        PlannedSender sender;
        FeedbackWindow window(prompts, sender);
        QCOMPARE(window.objectName(), QStringLiteral("TForm9"));
        QCOMPARE(window.windowTitle(), QStringLiteral("错题反馈"));
        QCOMPARE(window.size(), QSize(1005, 557));
        // Send stays disabled until a question is loaded.
        QVERIFY(!window.sendButton()->isEnabled());  // nothing loaded yet

        window.load(QStringLiteral("职业病"), QStringLiteral("123"), QStringLiteral("题干"),
                    {QStringLiteral("&nbsp <b>标题</b>"), QStringLiteral("<br>")});
        window.present();
        QVERIFY(window.sendButton()->isEnabled());
        // The HTML fragments are joined into the preview page; only the bold heading text survives
        // as visible text, which is why trim is needed.
        QCOMPARE(PageWait::run(window.preview(), QStringLiteral("document.body.innerText"))
                     .toString()
                     .trimmed(),
                 QStringLiteral("标题"));
        QCOMPARE(window.reason(2)->text(), QStringLiteral("试题不属于本学科"));
        QCOMPARE(window.reason(6)->text(), QStringLiteral("解题思路图片不显示"));
        window.reason(2)->setChecked(true);
        window.reason(6)->setChecked(true);
        window.remark()->setPlainText(QStringLiteral("说明"));

        // The maker's server is reached first with a plain connection: here a listener on
        // loopback stands in for it.
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        qputenv("MINGTU_FEEDBACK_SERVER", "127.0.0.1:" + QByteArray::number(server.serverPort()));

        // A failure keeps everything the candidate entered, and says why.
        sender.succeed = false;
        QTest::mouseClick(window.sendButton(), Qt::LeftButton);
        // Disabled right after the click, so a second click cannot start a parallel send.
        QVERIFY(!window.sendButton()->isEnabled());  // one send at a time
        QTRY_COMPARE(prompts.texts().size(), 1);
        // The failure message names the server from the environment variable, with its port.
        QCOMPARE(prompts.texts().first(),
                 QStringLiteral("反馈失败！\n服务器 127.0.0.1:%1 没有接受这份反馈，请稍后再试。")
                     .arg(server.serverPort()));
        QVERIFY(window.sendButton()->isEnabled());
        QVERIFY(window.isVisible());
        QVERIFY(window.reason(2)->isChecked() && window.reason(6)->isChecked());
        QCOMPARE(window.remark()->toPlainText(), QStringLiteral("说明"));

        sender.succeed = true;
        QTest::mouseClick(window.sendButton(), Qt::LeftButton);
        QTRY_COMPARE(prompts.texts().size(), 2);
        qunsetenv("MINGTU_FEEDBACK_SERVER");
        QCOMPARE(prompts.texts().last(), QStringLiteral("您的问题已经反馈成功，谢谢您的反馈！"));
        QVERIFY(!window.isVisible());
        // Two entries because PlannedSender records the failed try as well.
        QCOMPARE(sender.sent.size(), 2);
        const QVariantList values = sender.sent.last().values();
        QCOMPARE(values.size(), 14);
        QCOMPARE(values.mid(0, 3), (QVariantList{"职业病", "123", "题干"}));
        QStringList reasons;
        for (const QVariant& v : values.mid(3, 10))
            reasons << v.toString();
        // Ten flags, one per reason: checking 2 and 6 gives "0010001000".
        QCOMPARE(reasons.join(QString()), QStringLiteral("0010001000"));
        QCOMPARE(values.last().toString(), QStringLiteral("说明"));

        // The next report starts empty.
        window.load(QStringLiteral("职业病"), QStringLiteral("124"), QStringLiteral("下一题"), {});
        QVERIFY(!window.reason(2)->isChecked());
        QVERIFY(window.remark()->toPlainText().isEmpty());
    }
};

MINGTU_GUI_TEST_MAIN(TestFeedback)
#include "test_feedback.moc"
