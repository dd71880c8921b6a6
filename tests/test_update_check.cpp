#include "app/ProgramFolder.h"
#include "services/UpdateCheck.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A real HTTP server on loopback that answers every request with one planned response and
// remembers the request it got.
class PlannedHttpServer : public QTcpServer {
public:
    QByteArray response;
    QByteArray lastRequest;

    PlannedHttpServer() {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    lastRequest += socket->readAll();
                    if (!lastRequest.contains("\r\n\r\n"))
                        return;
                    socket->write(response);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    static QByteArray answer(const QByteArray& status, const QByteArray& body,
                             const QByteArray& extra = {}) {
        return "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\n" + extra + "Connection: close\r\n\r\n" +
               body;
    }
};

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
}  // namespace

class TestUpdateCheck : public QObject {
    Q_OBJECT
private slots:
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
        QTest::newRow("another form compares as text") << "2011-9-30"
                                                       << "2011-10-01" << true;
    }
    void comparesDatesAsText() {
        QFETCH(QString, published);
        QFETCH(QString, installed);
        QFETCH(bool, newer);
        QCOMPARE(UpdateCheck::isNewer(published, installed), newer);
    }

    void readsTheDateOrToday_data() {
        QTest::addColumn<QByteArray>("content");  // empty: no file
        QTest::addColumn<QString>("date");
        QTest::newRow("plain") << QByteArray("[File1]\r\nDate=2011-10-12\r\n") << "2011-10-12";
        QTest::newRow("other case and blanks")
            << QByteArray("[file1]\ndate = 2011-10-13 \n") << "2011-10-13";
        QTest::newRow("key of another section")
            << QByteArray("[File2]\nDate=2011-01-01\n[File1]\nName=x\n") << "2026-12-12";
        QTest::newRow("an HTML page")
            << QByteArray("<html><body>Not found</body></html>") << "2026-12-12";
        QTest::newRow("no file") << QByteArray() << "2026-12-12";
    }
    void readsTheDateOrToday() {
        QFETCH(QByteArray, content);
        QFETCH(QString, date);
        const QString path = m_dir->filePath(QStringLiteral("tmp.ini"));
        if (!content.isEmpty())
            writeFile(path, content);
        QCOMPARE(UpdateCheck::readDate(path, QStringLiteral("2026-12-12")), date);
    }

    void updateNeededFromTheProgramFolder() {
        const QDate today(2026, 12, 12);
        writeFile(m_dir->filePath(QStringLiteral("predate.ini")), "[File1]\nDate=2026-12-01\n");
        QVERIFY(UpdateCheck::updateNeeded(today));  // no tmp.ini yet: today against the past
        writeFile(m_dir->filePath(QStringLiteral("tmp.ini")), "[File1]\nDate=2026-12-01\n");
        QVERIFY(!UpdateCheck::updateNeeded(today));
        writeFile(m_dir->filePath(QStringLiteral("TMP.INI")), "[File1]\nDate=2026-12-02\n");
        QFile::remove(m_dir->filePath(QStringLiteral("tmp.ini")));
        QVERIFY(UpdateCheck::updateNeeded(today));  // found whatever its letter case
    }

    void downloadsFromARealServer_data() {
        QTest::addColumn<QByteArray>("response");  // empty: no server at all
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("tmpDate");
        QTest::newRow("a date") << PlannedHttpServer::answer("200 OK",
                                                             "[File1]\r\nDate=2030-01-01\r\n")
                                << true << "2030-01-01";
        QTest::newRow("not found")
            << PlannedHttpServer::answer("404 Not Found", "[File1]\nDate=2031-01-01\n") << false
            << "old";
        QTest::newRow("an HTML page")
            << PlannedHttpServer::answer("200 OK", "<html>maintenance</html>") << true << "today";
        QTest::newRow("a redirect")
            << PlannedHttpServer::answer("302 Found", "", "Location: http://127.0.0.1:9/\r\n")
            << false << "old";
        QTest::newRow("no server") << QByteArray() << false << "old";
    }
    void downloadsFromARealServer() {
        QFETCH(QByteArray, response);
        QFETCH(bool, ok);
        QFETCH(QString, tmpDate);
        writeFile(m_dir->filePath(QStringLiteral("tmp.ini")), "[File1]\nDate=old\n");
        PlannedHttpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        server.response = response;
        const quint16 port = server.serverPort();
        if (response.isEmpty())
            server.close();

        UpdateCheck check(QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("nkzz"));
        QCOMPARE(check.url().toString(),
                 QStringLiteral("http://127.0.0.1:%1/dededer/nkzz/Predate.ini").arg(port));
        QSignalSpy done(&check, &UpdateCheck::downloaded);
        check.download(5000);
        QVERIFY(done.wait(8000));
        QCOMPARE(done.first().first().toBool(), ok);
        const QString date = UpdateCheck::readDate(m_dir->filePath(QStringLiteral("tmp.ini")),
                                                   QStringLiteral("today"));
        QCOMPARE(date, tmpDate);
        if (!response.isEmpty()) {
            QVERIFY(server.lastRequest.startsWith("GET /dededer/nkzz/Predate.ini HTTP/1.1\r\n"));
            QVERIFY(server.lastRequest.contains(
                "User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"));
            QVERIFY(server.lastRequest.contains("Accept: text/html, */*\r\n"));
        }
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "test_update_check.moc"
