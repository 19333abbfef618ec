/*
 * Takes a client connection through its requests, driven by the socket's readyRead. ReadHead peeks
 * until a whole head is there, checks it and takes it off the socket; Received then waits for the
 * body, asks the handler, writes the answer and starts over. Between signals, request_ is set
 * while a body is awaited and scanned_ says how far a head was searched. done_ ends the reading
 * for good.
 */
#include "remote/HttpConnection.h"

#include <QTcpSocket>
#include <algorithm>

namespace {
const QByteArray HeadEnd = QByteArrayLiteral("\r\n\r\n");
}

THttpConnection::THttpConnection(QTcpSocket* socket, THttpHandler& handler, const TConnectionLimits& limits)
    : QObject(socket), socket_(socket), handler_(handler), limits_(limits)
{
    // Qt reads no more than one request with its body ahead of the server.
    socket_->setReadBufferSize(limits_.maxHeadBytes + limits_.maxBodyBytes + HeadEnd.size());
    headDeadline_.setSingleShot(true);
    headDeadline_.setInterval(limits_.headTimeout);
    connect(&headDeadline_, &QTimer::timeout, this, [this] { Refuse(408, "request too slow"); });
    headDeadline_.start();
    connect(socket_, &QTcpSocket::readyRead, this, &THttpConnection::Received);
    // Bytes that came before the connect may raise no further signal.
    if (socket_->bytesAvailable() > 0)
        Received();
}

void THttpConnection::Received()
{
    while (!done_) {
        if (!request_ && !ReadHead())
            return;
        // request_ stays set, so the next signal goes on here without parsing the head again.
        if (socket_->bytesAvailable() < bodyBytes_)
            return;
        request_->body = socket_->read(bodyBytes_);
        const THttpAnswer answer = handler_.Answer(*request_, *socket_);
        const bool close = answer.close || request_->http10 || request_->HeaderHasToken("connection", "close");
        request_.reset();
        socket_->write(HttpAnswerBytes(answer));
        if (answer.stream) {
            HandOver();
            return;
        }
        if (close) {
            done_ = true;
            socket_->disconnectFromHost();
            return;
        }
        // abort() drops the unsent bytes, where disconnectFromHost() would wait for them to be
        // written.
        if (socket_->bytesToWrite() > limits_.maxUnsentBytes) {
            handler_.Refused(*socket_, "answers not read");
            done_ = true;
            socket_->abort();
            return;
        }
        // Reading a head does not stop the timer, so one span covers the wait for the next
        // request, its head and its body.
        headDeadline_.start();
    }
}

bool THttpConnection::ReadHead()
{
    // Never more than a head's worth is copied, and only the new part searched.
    const QByteArray seen = socket_->peek(limits_.maxHeadBytes + HeadEnd.size());
    // The four-byte mark may arrive in parts, so the search steps back three: after 100 bytes it
    // starts at 97.
    const qsizetype end = seen.indexOf(HeadEnd, std::max<qsizetype>(0, scanned_ - (HeadEnd.size() - 1)));
    if (end < 0) {
        scanned_ = seen.size();
        if (seen.size() > limits_.maxHeadBytes)
            Refuse(431, "request head too big");
        return false;
    }
    scanned_ = 0;
    if (end + HeadEnd.size() > limits_.maxHeadBytes) {
        Refuse(431, "request head too big");
        return false;
    }
    // The two bytes more keep the last line's CRLF, which ParseHttpHead insists on.
    std::optional<THttpRequest> request = ParseHttpHead(QByteArrayView(seen).first(end + 2));
    if (!request) {
        Refuse(400, "malformed request");
        return false;
    }
    // Bodies are measured by Content-Length alone; a chunked one would be taken for the next
    // request.
    if (request->HasHeader("transfer-encoding")) {
        Refuse(411, "body without a length");
        return false;
    }
    bool isNumber = false;
    const QByteArray length = request->Header("content-length");
    bodyBytes_ = length.isEmpty() ? 0 : length.toLongLong(&isNumber);
    if (!length.isEmpty() && (!isNumber || bodyBytes_ < 0)) {
        Refuse(400, "malformed request");
        return false;
    }
    if (bodyBytes_ > limits_.maxBodyBytes) {
        Refuse(413, "request body too big");
        return false;
    }
    // Until here the head was only peeked at; now the body is next to be read.
    socket_->skip(end + HeadEnd.size());
    request_ = std::move(request);
    return true;
}

void THttpConnection::HandOver()
{
    done_ = true;
    headDeadline_.stop();
    disconnect(socket_, nullptr, this, nullptr);
    handler_.Stream(socket_);
    // Not deleted at once, as Received is still running on this object.
    deleteLater();
}

void THttpConnection::Refuse(int status, const char* why)
{
    // The deadline may still fire after a closing answer, and must not write a second one.
    if (done_)
        return;
    done_ = true;
    handler_.Refused(*socket_, why);
    THttpAnswer answer;
    answer.status = status;
    answer.close = true;
    // What was sent is dropped unread, and nothing more is taken in.
    socket_->setReadBufferSize(1);
    socket_->skip(socket_->bytesAvailable());
    socket_->write(HttpAnswerBytes(answer));
    socket_->disconnectFromHost();
}
