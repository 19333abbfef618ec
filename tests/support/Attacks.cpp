#include "Attacks.h"

#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr qint64 MiB = 1024 * 1024;

// A masked client frame's head announcing length bytes.
QByteArray FrameHead(quint8 first, quint64 length)
{
    QByteArray head(1, static_cast<char>(first));
    if (length < 126) {
        head += static_cast<char>(0x80 | length);
    } else {
        // 127 announces a length of eight bytes, highest first: 64 MiB goes out as 00 00 00 00 04
        // 00 00 00. The 0x80 beside it marks the frame as masked, and the four bytes at the end
        // are the mask.
        head += static_cast<char>(0x80 | 127);
        for (int shift = 56; shift >= 0; shift -= 8)
            head += static_cast<char>((length >> shift) & 0xff);
    }
    return head + QByteArray(4, '\x5a');
}

// Pieces repeated up to 64 KiB.
QByteArray Repeated(const QByteArray& piece)
{
    QByteArray bytes;
    // Only whole pieces are added, so the result can pass 64 KiB but repeats without a broken
    // seam: a chunked piece has 6 + 4096 + 2 = 4104 bytes, and 16 of them make 65664.
    while (bytes.size() < 64 * 1024)
        bytes += piece;
    return bytes;
}

}

QByteArray HostLine(quint16 port)
{
    return "Host: 127.0.0.1:" + QByteArray::number(port) + "\r\n";
}

namespace {
const QByteArray LiveHead = "GET /live HTTP/1.1\r\n";
const QByteArray LiveFields = "Accept: text/event-stream\r\n\r\n";
const QByteArray UpgradeFields =
    "Upgrade: websocket\r\nConnection: Upgrade\r\n"
    "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
}

QByteArray LiveRequest(quint16 port)
{
    return LiveHead + HostLine(port) + LiveFields;
}

QByteArray LiveUpgrade(quint16 port)
{
    return LiveHead + HostLine(port) + UpgradeFields;
}

TRawClient::TRawClient(quint16 port, int receiveBuffer, quint32 from) : fd_(socket(AF_INET, SOCK_STREAM, 0))
{
    if (from != LocalHost) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = qToBigEndian(from);
        bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local);
    }
    if (receiveBuffer > 0)
        setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    // A fixed send buffer: what counts as sent is then what the server let
    // in, not what this machine's kernel would queue on our side (up to
    // tcp_wmem's 4 MiB, left growing).
    const int sendBuffer = 64 * 1024;
    setsockopt(fd_, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
    const timeval timeout{5, 0};
    setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = qToBigEndian(port);
    address.sin_addr.s_addr = qToBigEndian(LocalHost);
    connected_ = connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

TRawClient::~TRawClient()
{
    close(fd_);
}

bool TRawClient::Send(const QByteArray& bytes)
{
    // When the time limit strikes, send may have taken only part of the bytes and returns that
    // smaller number, which counts as failure. MSG_NOSIGNAL turns a connection closed by the
    // server into an error, where SIGPIPE would end the test program.
    return connected_ &&
           send(fd_, bytes.constData(), static_cast<std::size_t>(bytes.size()), MSG_NOSIGNAL) == bytes.size();
}

qint64 TRawClient::SendRepeated(const QByteArray& chunk, qint64 total)
{
    qint64 sent = 0;
    // Only chunks that went completely are added, so a part of the last one may be missing from
    // the count. 64 MiB in chunks of 64 KiB take 1024 sends.
    while (sent < total && Send(chunk))
        sent += chunk.size();
    return sent;
}

QByteArray TRawClient::ReadHead()
{
    QByteArray head;
    char byte = 0;
    // Reading single bytes leaves whatever follows the blank line in the socket. A timeout or a
    // closed connection ends the loop as well, and the caller gets what had arrived.
    while (!head.endsWith("\r\n\r\n") && recv(fd_, &byte, 1, 0) == 1)
        head += byte;
    return head;
}

QByteArray TRawClient::ReadAnswer()
{
    QByteArray answer = ReadHead();
    const qsizetype field = answer.indexOf("Content-Length: ");
    if (field < 0)
        return answer;
    qint64 left = answer.mid(field + 16, answer.indexOf('\r', field) - field - 16).toLongLong();
    char buffer[4096];
    while (left > 0) {
        const ssize_t got = recv(fd_, buffer, static_cast<std::size_t>(std::min<qint64>(left, sizeof buffer)), 0);
        if (got <= 0)
            break;
        answer.append(buffer, got);
        left -= got;
    }
    return answer;
}

bool TRawClient::SawClose()
{
    char buffer[4096];
    for (;;) {
        const ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
        if (got == 0 || (got < 0 && errno == ECONNRESET))
            return true;
        if (got < 0)
            return false;
    }
}

std::vector<TAttack> HugeMessageAttacks()
{
    const QByteArray filler(64 * 1024, 'x');
    const QByteArray post = "POST /command HTTP/1.1\r\n";
    return {
        {"64 MB sent up the event stream", LiveHead, LiveFields, filler, 64 * MiB},
        {"one 64 MB WebSocket frame after a handshake", LiveHead, UpgradeFields,
         FrameHead(0x81, 64 * MiB) + filler, 64 * MiB},
        {"a 128 MB body by its length", post, "Content-Length: 134217728\r\n\r\n", filler, 128 * MiB},
        {"a 128 MB chunked body", post, "Transfer-Encoding: chunked\r\n\r\n",
         Repeated("1000\r\n" + QByteArray(4096, 'z') + "\r\n"), 128 * MiB},
        {"a 128 MB body with a blank line every 4 KiB", post, "\r\n", Repeated(QByteArray(4090, 'y') + "\r\n\r\n"),
         128 * MiB},
    };
}

TAttackResult RunAttack(const TAttack& attack, quint16 port)
{
    TRawClient client(port);
    TAttackResult result;
    result.connected = client.Connected();
    if (!client.Send(attack.requestLine + HostLine(port) + attack.fields))
        return result;
    const bool streams = attack.requestLine.startsWith("GET");
    if (streams)
        result.answer = client.ReadHead();
    result.sent = client.SendRepeated(attack.chunk, attack.total);
    if (!streams)
        result.answer = client.ReadHead();
    result.closed = client.SawClose();
    return result;
}
