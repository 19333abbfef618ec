/*
 * Pushes oversized uploads at a server on the loopback interface and counts how much of each gets
 * in. A TAttack is a head that is sent once and a chunk that is sent over and over. RunAttack
 * connects a TRawClient, sends the head, waits for the answer's head if it was a GET, and leaves
 * the rest to SendRepeated. The sockets block but have time limits, so a server that stops reading
 * ends the run with a smaller count instead of hanging it.
 */
#include "Attacks.h"

#include <QtEndian>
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

const QByteArray LiveRequest = "GET /live HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: text/event-stream\r\n\r\n";

const QByteArray LiveUpgrade =
    "GET /live HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
    "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";

TRawClient::TRawClient(quint16 port, int receiveBuffer) : fd_(socket(AF_INET, SOCK_STREAM, 0))
{
    // Set before connecting, so that it shapes the receive window from the start.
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
    address.sin_addr.s_addr = qToBigEndian<quint32>(0x7f000001);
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

std::vector<TAttack> HugeMessageAttacks()
{
    const QByteArray filler(64 * 1024, 'x');
    // The WebSocket frame's head is part of its chunk and so repeats every 64 KiB; to a server
    // that goes by the first announced length, the later ones are payload.
    return {
        {"64 MB sent up the event stream", LiveRequest, filler, 64 * MiB},
        {"one 64 MB WebSocket frame after a handshake", LiveUpgrade, FrameHead(0x81, 64 * MiB) + filler, 64 * MiB},
        {"a 128 MB body by its length",
         "POST /command HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 134217728\r\n\r\n", filler, 128 * MiB},
        {"a 128 MB chunked body",
         "POST /command HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n",
         Repeated("1000\r\n" + QByteArray(4096, 'z') + "\r\n"), 128 * MiB},
        {"a 128 MB body with a blank line every 4 KiB", "POST /command HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n",
         Repeated(QByteArray(4090, 'y') + "\r\n\r\n"), 128 * MiB},
    };
}

qint64 RunAttack(const TAttack& attack, quint16 port)
{
    TRawClient client(port);
    // 0 stands for a failed connection as well as for a head that did not go out.
    if (!client.Send(attack.head))
        return 0;
    // The chunks should meet an open stream or a finished handshake. A POST is not waited for,
    // since its server may itself still be waiting for the body.
    if (attack.head.startsWith("GET"))
        client.ReadHead();
    return client.SendRepeated(attack.chunk, attack.total);
}
