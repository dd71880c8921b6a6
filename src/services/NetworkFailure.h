#pragma once

#include <QAbstractSocket>
#include <QNetworkReply>
#include <QString>

// Why a call to one of the maker's servers failed, in words a candidate can act on. Every
// message names the server, so that a candidate behind a firewall can tell the
// administrator what to let through; Qt's own English texts only go to the log.
class NetworkFailure {
public:
    // How long a call to a server may take in all before it counts as timed out.
    static constexpr int kDeadlineMs = 10000;

    static QString unreachable(const QString& server, const QString& why);
    static QString timedOut(const QString& server, int deadlineMs = kDeadlineMs);
    static QString offline();

    static QString of(QNetworkReply::NetworkError error, const QString& server);
    static QString of(QAbstractSocket::SocketError error, const QString& server);
};
