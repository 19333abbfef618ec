#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <vector>

// What a student's script on the classroom network sends the remote server:
// a blocking loopback client, and the attacks it runs.

// A blocking client of a loopback port; each call gives up after a few seconds.
class TRawClient {
public:
    explicit TRawClient(quint16 port, int receiveBuffer = 0);
    ~TRawClient();
    TRawClient(const TRawClient&) = delete;
    TRawClient& operator=(const TRawClient&) = delete;

    bool Send(const QByteArray& bytes);
    // Sends chunk after chunk up to total bytes; how many went before the
    // server stopped taking them.
    qint64 SendRepeated(const QByteArray& chunk, qint64 total);
    // What arrives up to the end of an answer's head.
    QByteArray ReadHead();

private:
    int fd_;
    bool connected_ = false;
};

struct TAttack {
    const char* name;
    QByteArray head;
    // Sent over and over after the head (and after the answer's head, for
    // a GET) until total bytes went or the server stopped taking them.
    QByteArray chunk;
    qint64 total;
};

// What a browser sends for the event stream /live, and what an older
// script would: a WebSocket handshake.
extern const QByteArray LiveRequest;
extern const QByteArray LiveUpgrade;

// Huge uploads: up the event stream, as a WebSocket frame, and as request
// bodies in every shape.
std::vector<TAttack> HugeMessageAttacks();

// Runs the attack against the port; the bytes after the head that went.
qint64 RunAttack(const TAttack& attack, quint16 port);
