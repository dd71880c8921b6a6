/*
 * Exercises UpdateCheck, from its static helpers up to real HTTP downloads. The date comparison,
 * the INI reading and the program-folder verdict are pure functions fed by table rows. The
 * download tests run a local PlannedHttpServer or a silent QTcpServer and watch the downloaded
 * signal. Every row starts in a fresh temporary folder that init makes the program folder, so a
 * tmp.ini or predate.ini written by one row never reaches another.
 */
#include "PlannedHttpServer.h"
#include "core/ProgramFolder.h"
#include "services/UpdateCheck.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A failed QVERIFY here returns only from this helper, yet it still marks the running test as
// failed. The file closes when it goes out of scope, so its bytes are on disk before the caller
// reads them.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
}  // namespace

class TestUpdateCheck : public QObject {
    Q_OBJECT
private slots:
    // Runs before every row; resetting the pointer deletes the previous temporary folder along
    // with its files.
    void init() {
        m_dir.reset(new QTemporaryDir);
        ProgramFolder::setRoot(m_dir->path());
    }

    void comparesDatesAsText_data() {
        QTest::addColumn<QString>("published");
        QTest::addColumn<QString>("installed");
        QTest::addColumn<bool>("newer");
        QTest::newRow("a day later") << "2011-10-12"
                                     << "2011-10-11" << true;
        QTest::newRow("same day") << "2011-10-11"
                                  << "2011-10-11" << false;
        QTest::newRow("earlier") << "2011-10-10"
                                 << "2011-10-11" << false;
        // The comparison is textual: at the sixth character '9' beats '1', so "2011-9-30" counts
        // as newer than "2011-10-01" although it is the earlier date.
        QTest::newRow("another form compares as text") << "2011-9-30"
                                                       << "2011-10-01" << true;
    }
    void comparesDatesAsText() {
        QFETCH(QString, published);
        QFETCH(QString, installed);
        QFETCH(bool, newer);
        QCOMPARE(UpdateCheck::isNewer(published, installed), newer);
    }

    void readsTheDate_data() {
        QTest::addColumn<QByteArray>("content");  // empty: no file
        QTest::addColumn<QString>("date");        // empty: no date
        QTest::newRow("plain") << QByteArray("[File1]\r\nDate=2011-10-12\r\n") << "2011-10-12";
        QTest::newRow("other case and blanks")
            << QByteArray("[file1]\ndate = 2011-10-13 \n") << "2011-10-13";
        QTest::newRow("quoted") << QByteArray("[File1]\nDate=\"2011-10-14\"\n") << "2011-10-14";
        QTest::newRow("a quote inside stays")
            << QByteArray("[File1]\nDate=2011\"10\n") << "2011\"10";
        QTest::newRow("empty value") << QByteArray("[File1]\nDate=\n") << "";
        // The Date key sits under [File2], and [File1] has only Name, so no date is found.
        QTest::newRow("key of another section")
            << QByteArray("[File2]\nDate=2011-01-01\n[File1]\nName=x\n") << "";
        QTest::newRow("an HTML page") << QByteArray("<html><body>Not found</body></html>") << "";
        // Empty content writes no file, so readDate is given a path that does not exist.
        QTest::newRow("no file") << QByteArray() << "";
    }
    void readsTheDate() {
        QFETCH(QByteArray, content);
        QFETCH(QString, date);
        const QString path = m_dir->filePath(QStringLiteral("tmp.ini"));
        if (!content.isEmpty())
            writeFile(path, content);
        // value_or turns "no date" into an empty string, so a missing file and an empty value look
        // the same here.
        QCOMPARE(UpdateCheck::readDate(path).value_or(QString()), date);
    }

    void verdictOfTheProgramFolder_data() {
        QTest::addColumn<QByteArray>("published");  // tmp.ini; empty: no file
        QTest::addColumn<QByteArray>("installed");  // predate.ini; empty: no file
        QTest::addColumn<int>("verdict");
        // Verdicts travel as int, so the data column needs no metatype for the enum.
        const int none = int(UpdateCheck::Verdict::NoPublishedDate);
        const int current = int(UpdateCheck::Verdict::Current);
        const int newer = int(UpdateCheck::Verdict::Newer);
        QTest::newRow("no tmp.ini")
            << QByteArray() << QByteArray("[File1]\nDate=2011-10-11\n") << none;
        QTest::newRow("an HTML page") << QByteArray("<html>maintenance</html>")
                                      << QByteArray("[File1]\nDate=2011-10-11\n") << none;
        QTest::newRow("newer") << QByteArray("[File1]\nDate=2011-10-12\n")
                               << QByteArray("[File1]\nDate=2011-10-11\n") << newer;
        QTest::newRow("quoted newer") << QByteArray("[File1]\nDate=\"2011-10-12\"\n")
                                      << QByteArray("[File1]\nDate=2011-10-11\n") << newer;
        QTest::newRow("equal") << QByteArray("[File1]\nDate=2011-10-11\n")
                               << QByteArray("[File1]\nDate=2011-10-11\n") << current;
        QTest::newRow("older") << QByteArray("[File1]\nDate=2011-10-10\n")
                               << QByteArray("[File1]\nDate=2011-10-11\n") << current;
        // With predate.ini missing, the fixed "today" of 2026-12-12 stands in for the installed
        // date. 2026-12-13 is one day later, hence Newer.
        QTest::newRow("no installed date counts as today")
            << QByteArray("[File1]\nDate=2026-12-13\n") << QByteArray() << newer;
        QTest::newRow("TMP.INI in another letter case")
            << QByteArray("[File1]\nDate=2011-10-12\n") << QByteArray("[File1]\nDate=2011-10-11\n")
            << newer;
    }
    void verdictOfTheProgramFolder() {
        QFETCH(QByteArray, published);
        QFETCH(QByteArray, installed);
        QFETCH(int, verdict);
        // Only the row whose tag begins with "TMP" writes the file in upper case, which checks
        // that the verdict finds tmp.ini in any letter case.
        const bool upper = QByteArray(QTest::currentDataTag()).startsWith("TMP");
        if (!published.isEmpty())
            writeFile(
                m_dir->filePath(upper ? QStringLiteral("TMP.INI") : QStringLiteral("tmp.ini")),
                published);
        if (!installed.isEmpty())
            writeFile(m_dir->filePath(QStringLiteral("predate.ini")), installed);
        // A fixed date instead of the real today keeps the "no installed date" row repeatable.
        QCOMPARE(int(UpdateCheck::verdict(QDate(2026, 12, 12))), verdict);
    }

    void downloadsFromARealServer_data() {
        QTest::addColumn<QByteArray>("response");  // empty: no server at all
        QTest::addColumn<bool>("ok");
        // "old" means tmp.ini stayed as seeded; "none" means it was replaced by a file without a
        // date.
        QTest::addColumn<QString>("tmpDate");
        QTest::newRow("a date") << PlannedHttpServer::answer("200 OK",
                                                             "[File1]\r\nDate=2030-01-01\r\n")
                                << true << "2030-01-01";
        QTest::newRow("not found")
            << PlannedHttpServer::answer("404 Not Found", "[File1]\nDate=2031-01-01\n") << false
            << "old";
        // A 200 answer counts as success whatever its body, so the HTML replaces tmp.ini and no
        // date can be read afterwards.
        QTest::newRow("an HTML page")
            << PlannedHttpServer::answer("200 OK", "<html>maintenance</html>") << true << "none";
        QTest::newRow("a redirect")
            << PlannedHttpServer::answer("302 Found", "", "Location: http://127.0.0.1:9/\r\n")
            << false << "old";
        // An empty response makes the test close the server before downloading, so nothing listens
        // on the port.
        QTest::newRow("no server") << QByteArray() << false << "old";
    }
    void downloadsFromARealServer() {
        QFETCH(QByteArray, response);
        QFETCH(bool, ok);
        QFETCH(QString, tmpDate);
        // Seeding tmp.ini with "old" shows afterwards whether a download replaced it.
        writeFile(m_dir->filePath(QStringLiteral("tmp.ini")), "[File1]\nDate=old\n");
        PlannedHttpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        server.responses = {response};
        const quint16 port = server.serverPort();
        // Listening first claims a free port; closing it for the no-server row leaves a port that
        // refuses connections.
        if (response.isEmpty())
            server.close();

        UpdateCheck check(QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("nkzz"));
        // The URL puts the given name between /dededer/ and /Predate.ini, on the given host and
        // port.
        QCOMPARE(check.url().toString(),
                 QStringLiteral("http://127.0.0.1:%1/dededer/nkzz/Predate.ini").arg(port));
        QSignalSpy done(&check, &UpdateCheck::downloaded);
        check.download(5000);
        // The spy waits 8000 ms, longer than the 5000 ms download limit, so even a timed-out
        // download reports before the wait gives up.
        QVERIFY(done.wait(8000));
        // The first argument of the first emission is the success flag.
        QCOMPARE(done.first().first().toBool(), ok);
        const QString date =
            UpdateCheck::readDate(m_dir->filePath(QStringLiteral("tmp.ini"))).value_or("none");
        QCOMPARE(date, tmpDate);
        // Without a server there is no request to inspect; otherwise exactly one GET carrying
        // these header lines must have arrived.
        if (!response.isEmpty()) {
            QCOMPARE(server.requests.size(), 1);
            const QByteArray request = server.requests.first();
            QVERIFY(request.startsWith("GET /dededer/nkzz/Predate.ini HTTP/1.1\r\n"));
            QVERIFY(request.contains("User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"));
            QVERIFY(request.contains("Accept: text/html, */*\r\n"));
        }
    }

    // Every failure says why, naming the server, and ends by the deadline even when the
    // server accepts the connection and never answers. A cancel ends at once, without a
    // reason. tmp.ini stays as it was.
    void failuresSayWhy_data() {
        QTest::addColumn<QString>("server");  // closed, silent, unknown, 404, cancel
        QTest::addColumn<QString>("reason");
        QTest::newRow("closed port") << "closed"
                                     << "无法连接服务器 %1：服务器拒绝连接，请稍后再试。";
        QTest::newRow("silent port") << "silent"
                                     << "连接超时：服务器 %1 在 2 秒内没有响应，请稍后再试。";
        QTest::newRow("unknown host")
            << "unknown"
            << "无法连接服务器 %1：找不到该服务器（域名无法解析），请检查网络连接。";
        QTest::newRow("not found") << "404"
                                   << "服务器 %1 没有提供版本信息（HTTP 状态 404）。";
        QTest::newRow("cancelled") << "cancel"
                                   << "";
    }
    void failuresSayWhy() {
        QFETCH(QString, server);
        QFETCH(QString, reason);
        writeFile(m_dir->filePath(QStringLiteral("tmp.ini")), "[File1]\nDate=old\n");
        PlannedHttpServer http;
        QVERIFY(http.listen(QHostAddress::LocalHost));
        // Its pending connections are never taken, so a client connects and then waits for an
        // answer that never comes.
        QTcpServer silent;  // accepts, never reads or writes
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        QString address = QStringLiteral("127.0.0.1:%1").arg(http.serverPort());
        // The address defaults to the answering server. "closed" shuts that server, and "unknown"
        // swaps in a .invalid host, which never resolves. Both "silent" and "cancel" fall through
        // to the silent server.
        if (server == QLatin1String("404"))
            http.responses = {PlannedHttpServer::answer("404 Not Found", "")};
        else if (server == QLatin1String("closed"))
            http.close();
        else if (server == QLatin1String("unknown"))
            address = QStringLiteral("update.mingtu.invalid");
        else
            address = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());

        UpdateCheck check(address, QStringLiteral("nkzz"));
        QSignalSpy done(&check, &UpdateCheck::downloaded);
        QElapsedTimer clock;
        clock.start();
        // The limit is 1500 ms. isDownloading is already true on return, so the download runs
        // asynchronously.
        check.download(1500);
        QVERIFY(check.isDownloading());
        check.download(1500);  // joins the one under way
        // Cancelling 200 ms in lands while the silent server still has not answered.
        if (server == QLatin1String("cancel")) {
            QTest::qWait(200);
            check.cancel();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!done.isEmpty(), 5000);
        // Every failure must end within 2500 ms, which is 1000 ms past the 1500 ms limit.
        QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
        // The extra wait lets any second emission, for example one from the joined call, arrive
        // before the count is checked.
        QTest::qWait(100);
        QCOMPARE(done.size(), 1);
        QCOMPARE(done.first().first().toBool(), false);
        // The address is filled into the expected reason; a cancel expects a null reason.
        QCOMPARE(check.failureReason(), reason.isEmpty() ? QString() : reason.arg(address));
        QVERIFY(!check.isDownloading());
        // Every failure, the cancel included, leaves the seeded tmp.ini untouched.
        QCOMPARE(UpdateCheck::readDate(m_dir->filePath(QStringLiteral("tmp.ini"))).value_or("none"),
                 QStringLiteral("old"));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "test_update_check.moc"
