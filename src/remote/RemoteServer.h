#pragma once

#include <QAbstractHttpServer>
#include <QHostAddress>
#include <memory>
#include <string>
#include <vector>

#include "remote/GuardedTcpServer.h"
#include "remote/RemoteCommands.h"

class QWebSocket;

// The count on other screens: the viewer page (GET /), the control page
// (GET /control?key=…), commands (POST /command, or a message on the
// WebSocket /live) and every state pushed to every WebSocket at once.
// Commands and pushes run on the thread that owns the server.
class TRemoteServer : public QAbstractHttpServer {
public:
    TRemoteServer(TRemoteCommands& commands, std::string key, TConnectionLimits limits = {});
    ~TRemoteServer() override;

    // Empty when the port is open, else why not.
    std::string Listen(const QHostAddress& address, quint16 port);
    quint16 Port() const;

    // Sends the state to every viewer when it changed.
    void Publish(const TRemoteState& state);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct TReply;
    TReply Command(const QByteArray& message);
    void AcceptWebSockets();
    void Received(QWebSocket* socket, const QString& message);
    void Dropped(QWebSocket* socket);

    TRemoteCommands& commands_;
    std::string key_;
    TConnectionLimits limits_;
    TGuardedTcpServer* tcp_ = nullptr;
    TRemoteState state_;
    std::vector<std::unique_ptr<QWebSocket>> viewers_;
};
