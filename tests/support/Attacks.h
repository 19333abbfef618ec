#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <vector>

// What a student's script on the classroom network sends the remote server:
// a blocking loopback client, and the attacks it runs.

// A blocking client of a loopback port, from a loopback address (IPv4, in
// host order); each call gives up after a few seconds.
class TRawClient {
public:
    static constexpr quint32 LocalHost = 0x7f000001;

    explicit TRawClient(quint16 port, int receiveBuffer = 0, quint32 from = LocalHost);
    ~TRawClient();
    TRawClient(const TRawClient&) = delete;
    TRawClient& operator=(const TRawClient&) = delete;

    bool Connected() const { return connected_; }
    bool Send(const QByteArray& bytes);
    // Sends chunk after chunk up to total bytes; how many went before the
    // server stopped taking them.
    qint64 SendRepeated(const QByteArray& chunk, qint64 total);
    // What arrives up to the end of an answer's head.
    QByteArray ReadHead();
    // A whole answer: its head and the body its length gives.
    QByteArray ReadAnswer();
    // Whether the server ended the connection (an end or a reset) since;
    // reads what it still sends on the way.
    bool SawClose();

private:
    int fd_;
    bool connected_ = false;
};

struct TAttack {
    const char* name;
    // The head is the request line, the Host line that names the port
    // attacked, then these fields.
    QByteArray requestLine;
    QByteArray fields;
    // Sent over and over after the head (and after the answer's head, for
    // a GET) until total bytes went or the server stopped taking them.
    QByteArray chunk;
    qint64 total;
};

// The Host line that names a loopback server's port, as a browser sends it.
QByteArray HostLine(quint16 port);

// What a browser sends for the event stream /live, and what an older
// script would: a WebSocket handshake.
QByteArray LiveRequest(quint16 port);
QByteArray LiveUpgrade(quint16 port);

// Huge uploads: up the event stream, as a WebSocket frame, and as request
// bodies in every shape.
std::vector<TAttack> HugeMessageAttacks();

struct TAttackResult {
    bool connected = false;
    // The bytes after the head that went.
    qint64 sent = 0;
    // What came back once the server stopped taking them, and whether it
    // ended the connection.
    QByteArray answer;
    bool closed = false;
};

// Runs the attack against the port.
TAttackResult RunAttack(const TAttack& attack, quint16 port);
