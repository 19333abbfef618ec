#include "remote/GuardedTcpServer.h"

#include <QMetaMethod>
#include <QTcpSocket>
#include <QTimer>

namespace {

const QByteArray HeadEnd = QByteArrayLiteral("\r\n\r\n");

void Refuse(QTcpSocket* socket, const char* statusLine)
{
    socket->write(QByteArray("HTTP/1.1 ") + statusLine + "\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
    socket->disconnectFromHost();
}

// A client connection that counts its idle time and the size of each
// request head until the web server hands it to the WebSocket layer.
class TGuardedSocket : public QTcpSocket {
public:
    TGuardedSocket(const TConnectionLimits& limits, QObject* parent) : QTcpSocket(parent), limits_(limits)
    {
        idle_.setSingleShot(true);
        idle_.setInterval(limits_.idleTimeout);
        connect(&idle_, &QTimer::timeout, this, [this] { abort(); });
        idle_.start();
        Watch();
    }

protected:
    // The web server drops the readers of a socket it hands over to the
    // WebSocket layer: from then on only frames pass, no heads.
    void disconnectNotify(const QMetaMethod& signal) override
    {
        if ((signal.isValid() && signal != QMetaMethod::fromSignal(&QTcpSocket::readyRead)) ||
            state() == UnconnectedState)
            return;
        upgraded_ = true;
        QTimer::singleShot(0, this, [this] { Watch(); });
    }

private:
    void Watch()
    {
        connect(this, &QTcpSocket::readyRead, this, &TGuardedSocket::Received, Qt::UniqueConnection);
        connect(this, &QTcpSocket::bytesWritten, this, &TGuardedSocket::Active, Qt::UniqueConnection);
        connect(this, &QTcpSocket::disconnected, &idle_, &QTimer::stop, Qt::UniqueConnection);
    }

    void Active() { idle_.start(); }

    void Received()
    {
        Active();
        if (upgraded_ || refused_)
            return;
        // Connected before the web server's reader: peek, never take.
        for (const char byte : peek(bytesAvailable())) {
            matched_ = byte == HeadEnd[matched_] ? matched_ + 1 : (byte == '\r' ? 1 : 0);
            if (matched_ == HeadEnd.size()) {
                matched_ = 0;
                headBytes_ = 0;
            } else if (++headBytes_ > limits_.maxHeadBytes) {
                refused_ = true;
                readAll(); // none of it reaches the web server
                Refuse(this, "431 Request Header Fields Too Large");
                return;
            }
        }
    }

    TConnectionLimits limits_;
    QTimer idle_;
    qint64 headBytes_ = 0;
    qsizetype matched_ = 0;
    bool upgraded_ = false;
    bool refused_ = false;
};

}

TGuardedTcpServer::TGuardedTcpServer(TConnectionLimits limits, QObject* parent)
    : QTcpServer(parent), limits_(limits)
{
}

int TGuardedTcpServer::OpenConnections()
{
    open_.removeIf([](const QPointer<QTcpSocket>& socket) {
        return socket.isNull() || socket->state() == QAbstractSocket::UnconnectedState;
    });
    return static_cast<int>(open_.size());
}

void TGuardedTcpServer::incomingConnection(qintptr descriptor)
{
    if (OpenConnections() >= limits_.maxConnections) {
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        Refuse(socket, "503 Service Unavailable");
        return;
    }
    auto* socket = new TGuardedSocket(limits_, this);
    socket->setSocketDescriptor(descriptor);
    open_.append(socket);
    addPendingConnection(socket);
}
