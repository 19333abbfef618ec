#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QTcpSocket>
#include <functional>
#include <vector>

// A viewer of the timer's event stream as a browser's EventSource reads it:
// the answer's head, then each event's data in order. Runs on the event
// loop of the thread that makes it.
class TLiveViewer {
public:
    explicit TLiveViewer(quint16 port, const QByteArray& path = "/live",
                         const QHostAddress& from = QHostAddress::LocalHost);

    // Waits for the answer's head: whether a 200 event stream began.
    bool Opened();
    bool Connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }
    QTcpSocket& Socket() { return socket_; }

    QByteArray head;
    // The data of every whole event so far.
    std::vector<QString> events;
    // Comments, which carry nothing but show the stream is alive.
    int comments = 0;
    // Told of each event as it arrives.
    std::function<void(const QString&)> onEvent;

private:
    void Read();

    QTcpSocket socket_;
    QByteArray unread_;
};
