#pragma once

#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

// A real HTTP server on loopback that answers requests with planned responses, one per
// request in order, and remembers the requests it got. Once the plan is used up, a
// request is answered by closing the connection, which the client sees as a failure.
class PlannedHttpServer : public QTcpServer {
public:
    QList<QByteArray> responses;
    QList<QByteArray> requests;

    PlannedHttpServer() {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                auto* request = new QByteArray;
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                    *request += socket->readAll();
                    if (!request->contains("\r\n\r\n"))
                        return;
                    requests.append(*request);
                    if (!responses.isEmpty())
                        socket->write(responses.takeFirst());
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, [socket, request] {
                    delete request;
                    socket->deleteLater();
                });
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
