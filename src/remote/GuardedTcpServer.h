#pragma once

#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <chrono>

class QTcpSocket;

// What one client may take of the server.
struct TConnectionLimits {
    int maxConnections = 64;
    qint64 maxHeadBytes = qint64{8} * 1024;
    std::chrono::milliseconds idleTimeout{60'000};
};

// The listening socket under the web server: Qt HttpServer 6.4 neither caps
// connections nor closes idle ones nor bounds a request's head, so this
// does, before a byte reaches it. The 65th connection gets 503, a head over
// the limit 431; a connection with nothing sent or received for the idle
// time is closed.
class TGuardedTcpServer : public QTcpServer {
public:
    explicit TGuardedTcpServer(TConnectionLimits limits, QObject* parent = nullptr);

    int OpenConnections();

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    TConnectionLimits limits_;
    QList<QPointer<QTcpSocket>> open_;
};
