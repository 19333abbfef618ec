#include "remote/HttpConnection.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <algorithm>

namespace {

const QByteArray HeadEnd = QByteArrayLiteral("\r\n\r\n");
constexpr quint16 HttpPort = 80;
// More digits than any length under the limits has.
constexpr qsizetype MaxLengthDigits = 18;

QHostAddress Unmapped(const QHostAddress& address)
{
    bool isIpv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIpv4);
    return isIpv4 ? QHostAddress(ipv4) : address;
}

// Whether the Host a request names is this server as the client reached it:
// the address literal it connected to (IPv6 in brackets), or localhost on
// a loopback connection, with the port it connected to. A name that a DNS
// rebinding pointed at this machine is none of these.
bool NamesThisServer(const QByteArray& host, const QTcpSocket& socket)
{
    QByteArray name = host;
    QByteArray port;
    if (host.startsWith('[')) {
        const qsizetype close = host.indexOf(']');
        if (close < 0)
            return false;
        name = host.mid(1, close - 1);
        const QByteArray rest = host.mid(close + 1);
        if (!rest.isEmpty() && !rest.startsWith(':'))
            return false;
        port = rest.mid(1);
        if (!name.contains(':'))
            return false;
    } else {
        const qsizetype colon = host.indexOf(':');
        if (colon >= 0) {
            name = host.left(colon);
            port = host.mid(colon + 1);
        }
        if (name.contains(':'))
            return false;
    }
    bool isNumber = true;
    const uint number = port.isEmpty() ? HttpPort : port.toUInt(&isNumber);
    if (!isNumber || number != socket.localPort() ||
        !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const QHostAddress local = Unmapped(socket.localAddress());
    if (name.compare("localhost", Qt::CaseInsensitive) == 0)
        return local.isLoopback();
    const QHostAddress named(QString::fromLatin1(name));
    return !named.isNull() && Unmapped(named).isEqual(local);
}

// A length of digits only: no sign, no blanks, no hex.
std::optional<qint64> ContentLength(const QByteArray& text)
{
    if (text.isEmpty() || text.size() > MaxLengthDigits ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return text.toLongLong();
}

}

THttpConnection::THttpConnection(QTcpSocket* socket, THttpHandler& handler, const TConnectionLimits& limits)
    : QObject(socket), socket_(socket), handler_(handler), limits_(limits)
{
    // Qt reads no more than one request with its body ahead of the server.
    socket_->setReadBufferSize(limits_.maxHeadBytes + limits_.maxBodyBytes + HeadEnd.size());
    headDeadline_.setSingleShot(true);
    headDeadline_.setInterval(limits_.headTimeout);
    connect(&headDeadline_, &QTimer::timeout, this, [this] {
        if (socket_->bytesToWrite() == 0) {
            Refuse(408, "request too slow");
        } else if (!done_) {
            done_ = true;
            handler_.Refused(*socket_, "answer not read");
            socket_->abort();
        }
    });
    headDeadline_.start();
    connect(socket_, &QTcpSocket::readyRead, this, &THttpConnection::Received);
    connect(socket_, &QTcpSocket::bytesWritten, this, [this] {
        if (socket_->bytesToWrite() == 0)
            Received();
    });
    if (socket_->bytesAvailable() > 0)
        Received();
}

void THttpConnection::Received()
{
    // One request at a time: the next is not read while the answer before
    // is unsent, so a client that sends and never reads holds one answer.
    while (!done_ && socket_->bytesToWrite() == 0) {
        if (!request_ && !ReadHead())
            return;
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
        headDeadline_.start();
    }
}

bool THttpConnection::ReadHead()
{
    // Never more than a head's worth is copied, and only the new part searched.
    const QByteArray seen = socket_->peek(limits_.maxHeadBytes + HeadEnd.size());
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
    std::optional<THttpRequest> request = ParseHttpHead(QByteArrayView(seen).first(end + 2));
    if (!request) {
        Refuse(400, "malformed request");
        return false;
    }
    if (request->HeaderCount("host") != 1 || !NamesThisServer(request->Header("host"), *socket_)) {
        Refuse(421, "request for another host");
        return false;
    }
    if (request->HasHeader("transfer-encoding")) {
        Refuse(411, "body without a length");
        return false;
    }
    // Two lengths are refused even when they agree: a proxy on the way may
    // have read the other one.
    const int lengths = request->HeaderCount("content-length");
    const std::optional<qint64> length = ContentLength(request->Header("content-length"));
    if (lengths > 1 || (lengths == 1 && !length)) {
        Refuse(400, "malformed request");
        return false;
    }
    bodyBytes_ = length.value_or(0);
    if (bodyBytes_ > limits_.maxBodyBytes) {
        Refuse(413, "request body too big");
        return false;
    }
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
