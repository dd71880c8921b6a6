#include "PageWait.h"
#include "TestSupport.h"
#include "app/Application.h"
#include "core/ProgramFolder.h"
#include "ScriptedPrompts.h"
#include "ui/BrowserPage.h"
#include "services/FeedbackSender.h"
#include "services/FeedbackWindow.h"
#include "services/ServiceAddresses.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Stands in for the maker's SQL Server, which cannot run here.
class PlannedSender : public FeedbackSender {
public:
    bool send(const FeedbackReport& report, QString* error) override {
        sent.append(report);
        if (!succeed && error)
            *error = QStringLiteral("planned failure");
        return succeed;
    }
    bool succeed = true;
    QList<FeedbackReport> sent;
};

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

class TestFeedback : public QObject {
    Q_OBJECT
private slots:
    // The statement and its values, run against a real SQL engine: the row stored equals
    // what the candidate typed, quotes and line breaks included.
    void storesTheValuesAsTyped() {
        QTemporaryDir dir;
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("remote"));
            db.setDatabaseName(dir.filePath(QStringLiteral("remote.db")));
            QVERIFY(db.open());
            QSqlQuery(db).exec(
                QStringLiteral("create table yiyao (kemu, tihao, tigan, tupian, kaoshidg, xueke, "
                               "chenjiu, cuobiezi,"
                               " silutigan, silutp, siluddaan, silucbz, shiticf, shuoming)"));
            const FeedbackReport report = sampleReport();
            QString error;
            QVERIFY2(FeedbackSender::insert(db, report, &error), qPrintable(error));

            QSqlQuery row(db);
            QVERIFY(row.exec(QStringLiteral("select * from yiyao")));
            QVERIFY(row.next());
            QStringList stored;
            for (int i = 0; i < 14; ++i)
                stored << row.value(i).toString();
            QCOMPARE(stored, (QStringList{"职业病", "123", "患者诉\"胸痛\"，医生说'先做心电图'",
                                          "0", "0", "1", "0", "0", "0", "1", "0", "0", "0",
                                          "第一行');drop table yiyao;--\n第二行"}));
            QVERIFY(!row.next());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("remote"));
        QVERIFY(FeedbackSender::insertStatement().startsWith(QStringLiteral(
            "insert into yiyao (kemu,tihao,tigan,tupian , kaoshidg ,xueke , chenjiu , cuobiezi ,"
            " silutigan ,silutp,siluddaan , silucbz ,shiticf ,shuoming) values(")));
    }

    void connectionItemsInOnePlace() {
        OdbcFeedbackSender sender(QStringLiteral("db.example.org:14330"));
        const OdbcFeedbackSender::ConnectionItems& items = sender.items();
        QCOMPARE(items.provider, QStringLiteral("SQLOLEDB.1"));
        QCOMPARE(items.userId, QStringLiteral("sa"));
        QCOMPARE(items.catalog, QStringLiteral("zuzuzed"));
        QCOMPARE(items.password, QStringLiteral("qmrvtlpdhzkwe482"));
        QVERIFY(!items.persistSecurityInfo);
        const QString text = OdbcFeedbackSender::connectionString(items);
        for (const char* piece : {"SERVER=db.example.org;", "PORT=14330;", "DATABASE={zuzuzed};",
                                  "UID={sa};", "PWD={qmrvtlpdhzkwe482};", "ClientCharset=UTF-8"})
            QVERIFY2(text.contains(QLatin1String(piece)), qPrintable(text));
        QVERIFY(OdbcFeedbackSender::connectOptions().contains(
            QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=10")));

        qputenv("MINGTU_FEEDBACK_SERVER", "127.0.0.1:1");
        QCOMPARE(ServiceAddresses::feedbackServer(), QStringLiteral("127.0.0.1:1"));
        qunsetenv("MINGTU_FEEDBACK_SERVER");
        QVERIFY(!ServiceAddresses::feedbackServer().isEmpty());
    }

    // The real driver against loopback: nobody listening, and a server that accepts the
    // connection but never answers. Both fail, the second within the time-out.
    void realDriverFailsWithinTheTimeOut() {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 closedPort = probe.serverPort();
        probe.close();

        QElapsedTimer clock;
        clock.start();
        QString error;
        OdbcFeedbackSender nobody(QStringLiteral("127.0.0.1:%1").arg(closedPort));
        QVERIFY(!nobody.send(sampleReport(), &error));
        QVERIFY2(!error.isEmpty(), "no reason given");
        QVERIFY(clock.elapsed() < 12000);

        QTcpServer silent;  // the kernel accepts; nobody ever reads or writes
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        clock.restart();
        OdbcFeedbackSender mute(QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()));
        QVERIFY(!mute.send(sampleReport(), &error));
        QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));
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
        QVERIFY(!window.sendButton()->isEnabled());  // nothing loaded yet

        window.load(QStringLiteral("职业病"), QStringLiteral("123"), QStringLiteral("题干"),
                    {QStringLiteral("&nbsp <b>标题</b>"), QStringLiteral("<br>")});
        window.present();
        QVERIFY(window.sendButton()->isEnabled());
        QCOMPARE(PageWait::run(window.preview(), QStringLiteral("document.body.innerText"))
                     .toString()
                     .trimmed(),
                 QStringLiteral("标题"));
        QCOMPARE(window.reason(2)->text(), QStringLiteral("试题不属于本学科"));
        QCOMPARE(window.reason(6)->text(), QStringLiteral("解题思路图片不显示"));
        window.reason(2)->setChecked(true);
        window.reason(6)->setChecked(true);
        window.remark()->setPlainText(QStringLiteral("说明"));

        // A failure keeps everything the candidate entered.
        sender.succeed = false;
        QTest::mouseClick(window.sendButton(), Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("反馈失败！")});
        QVERIFY(window.isVisible());
        QVERIFY(window.reason(2)->isChecked() && window.reason(6)->isChecked());
        QCOMPARE(window.remark()->toPlainText(), QStringLiteral("说明"));

        sender.succeed = true;
        QTest::mouseClick(window.sendButton(), Qt::LeftButton);
        QCOMPARE(prompts.texts().last(), QStringLiteral("您的问题已经反馈成功，谢谢您的反馈！"));
        QVERIFY(!window.isVisible());
        QCOMPARE(sender.sent.size(), 2);
        const QVariantList values = sender.sent.last().values();
        QCOMPARE(values.size(), 14);
        QCOMPARE(values.mid(0, 3), (QVariantList{"职业病", "123", "题干"}));
        QStringList reasons;
        for (const QVariant& v : values.mid(3, 10))
            reasons << v.toString();
        QCOMPARE(reasons.join(QString()), QStringLiteral("0010001000"));
        QCOMPARE(values.last().toString(), QStringLiteral("说明"));

        // The next report starts empty.
        window.load(QStringLiteral("职业病"), QStringLiteral("124"), QStringLiteral("下一题"), {});
        QVERIFY(!window.reason(2)->isChecked());
        QVERIFY(window.remark()->toPlainText().isEmpty());
    }
};

int main(int argc, char** argv) {
    Application::prepareEnvironment();
    Application app(argc, argv);
    TestFeedback test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_feedback.moc"
