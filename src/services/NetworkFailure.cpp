/*
 * Turns Qt's network and socket error codes into Chinese messages, each naming the server, for a
 * candidate to read. `unreachable` joins the server and a reason into one sentence, and `timedOut`
 * states the deadline in whole seconds. The reply overload of `of` holds the texts; the socket
 * overload maps each socket code onto the matching reply code and reuses them.
 */
#include "services/NetworkFailure.h"

QString NetworkFailure::unreachable(const QString& server, const QString& why) {
    return QStringLiteral("无法连接服务器 %1：%2").arg(server, why);
}

QString NetworkFailure::timedOut(const QString& server, int deadlineMs) {
    // Milliseconds are rounded up to whole seconds: 10000 gives 10, 10001 gives 11, 1 gives 1 and
    // 0 gives 0.
    return QStringLiteral("连接超时：服务器 %1 在 %2 秒内没有响应，请稍后再试。")
        .arg(server)
        .arg((deadlineMs + 999) / 1000);
}

QString NetworkFailure::offline() {
    return QStringLiteral("本机没有可用的网络连接，请检查网线或无线网络。");
}

// Unlisted codes, HTTP-level ones included, fall to the default text.
QString NetworkFailure::of(QNetworkReply::NetworkError error, const QString& server) {
    switch (error) {
        case QNetworkReply::HostNotFoundError:
            return unreachable(server,
                               QStringLiteral("找不到该服务器（域名无法解析），请检查网络连接。"));
        case QNetworkReply::ConnectionRefusedError:
            return unreachable(server, QStringLiteral("服务器拒绝连接，请稍后再试。"));
        case QNetworkReply::TimeoutError:
            return timedOut(server);
        case QNetworkReply::RemoteHostClosedError:
            return unreachable(server, QStringLiteral("服务器中断了连接，请稍后再试。"));
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyConnectionClosedError:
        case QNetworkReply::ProxyNotFoundError:
        case QNetworkReply::ProxyTimeoutError:
        case QNetworkReply::ProxyAuthenticationRequiredError:
            // Every proxy error gets the same text, whatever went wrong with the proxy.
            return unreachable(server, QStringLiteral("代理服务器不可用，请检查代理设置。"));
        case QNetworkReply::SslHandshakeFailedError:
            return unreachable(server, QStringLiteral("安全连接失败。"));
        default:
            return unreachable(server, QStringLiteral("网络不可用，请检查网络连接。"));
    }
}

// The socket code is translated to a reply code, so both overloads word an error the same way.
QString NetworkFailure::of(QAbstractSocket::SocketError error, const QString& server) {
    switch (error) {
        case QAbstractSocket::HostNotFoundError:
            return of(QNetworkReply::HostNotFoundError, server);
        case QAbstractSocket::ConnectionRefusedError:
            return of(QNetworkReply::ConnectionRefusedError, server);
        case QAbstractSocket::SocketTimeoutError:
            // The message states the default deadline, `kDeadlineMs`, since a socket error carries
            // no deadline of its own.
            return timedOut(server);
        case QAbstractSocket::RemoteHostClosedError:
            return of(QNetworkReply::RemoteHostClosedError, server);
        case QAbstractSocket::ProxyConnectionRefusedError:
        case QAbstractSocket::ProxyConnectionClosedError:
        case QAbstractSocket::ProxyNotFoundError:
        case QAbstractSocket::ProxyConnectionTimeoutError:
        case QAbstractSocket::ProxyAuthenticationRequiredError:
            // All five proxy codes share one reply code, which gives the shared proxy text.
            return of(QNetworkReply::ProxyNotFoundError, server);
        default:
            // Any socket code not listed gets the generic text.
            return of(QNetworkReply::UnknownNetworkError, server);
    }
}
