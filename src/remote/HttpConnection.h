#pragma once

#include <QObject>
#include <QTimer>
#include <optional>

#include "remote/ConnectionLimits.h"
#include "remote/HttpAnswer.h"
#include "remote/HttpRequest.h"

class QTcpSocket;

// Where the requests of a connection go.
class THttpHandler {
public:
    virtual ~THttpHandler() = default;
    virtual THttpAnswer Answer(const THttpRequest& request, QTcpSocket& socket) = 0;
    // The socket, its answer's head sent, now carries the handler's events.
    virtual void Stream(QTcpSocket* socket) = 0;
    // One line for the log, about what was refused.
    virtual void Refused(QTcpSocket& socket, const char* why) = 0;
};

// Reads one request at a time from a client, the next only once the answer
// before went out, scanning only what is new for the end of its head, and
// refuses early what is over a limit or unclear: a Host other than this
// server (421, before any other work), a head too big or too slow, a body
// too big, of unknown length or of two lengths, a client that does not
// read its answers. Lives as the socket's child, until the socket is
// handed over for an event stream.
class THttpConnection : public QObject {
public:
    THttpConnection(QTcpSocket* socket, THttpHandler& handler, const TConnectionLimits& limits);

private:
    void Received();
    // False when the connection is refused.
    bool ReadHead();
    void HandOver();
    void Refuse(int status, const char* why);

    QTcpSocket* socket_;
    THttpHandler& handler_;
    const TConnectionLimits& limits_;
    QTimer headDeadline_;
    // How much of the unread head has been looked at for its end.
    qsizetype scanned_ = 0;
    std::optional<THttpRequest> request_;
    qint64 bodyBytes_ = 0;
    bool done_ = false;
};
