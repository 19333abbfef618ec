#pragma once

#include <QDeadlineTimer>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <string>
#include <unordered_map>
#include <vector>

#include "remote/ConnectionLimits.h"
#include "remote/DeviceKeys.h"
#include "remote/HttpConnection.h"
#include "remote/LogLimiter.h"
#include "remote/RateWindow.h"
#include "remote/RemoteCommands.h"
#include "remote/RemotePairing.h"

class QTcpServer;

// The count on other screens: the viewer page (GET /), the control page
// (GET /control), pairing (POST /pair, then GET /pair?id=… until the window
// answers), nonces (GET /nonce), signed commands (POST /command) and every
// state pushed at once to every viewer's event stream (GET /live).
// Everything runs on the thread that owns the server; commands are checked
// here before they go to `commands`, and pairing asks `pairing`.
class TRemoteServer : public QObject, private THttpHandler {
public:
    TRemoteServer(TRemoteCommands& commands, TRemotePairing& pairing, TDeviceKeys keys,
                  TConnectionLimits limits = {});
    ~TRemoteServer() override;

    // Empty when the port is open, else why not. Opening another port
    // closes the one before; its clients stay.
    std::string Listen(const QHostAddress& address, quint16 port);
    quint16 Port() const;

    // Sends the state to every viewer when it changed.
    void Publish(const TRemoteState& state);

    std::vector<TPairedDevice> Devices() const { return keys_.Devices(); }
    // Every paired device's token stops working; the key of scripts stays.
    void RevokeDevices();

private:
    struct TReply;
    struct TPairRequest;

    THttpAnswer Answer(const THttpRequest& request, QTcpSocket& socket) override;
    void Stream(QTcpSocket* socket) override;
    void Refused(QTcpSocket& socket, const char* why) override;

    void Accept();
    bool HasRoomFor(const QHostAddress& address) const;
    TReply Command(const QByteArray& message, const QHostAddress& from);
    THttpAnswer AskToPair(const QHostAddress& from);
    THttpAnswer PairAnswer(const QString& id);
    void Answered(const std::string& id, TPairAnswer answer);
    void PushToAll(const QByteArray& event);
    void Push(QTcpSocket& viewer, const QByteArray& event);

    TRemoteCommands& commands_;
    TRemotePairing& pairing_;
    TDeviceKeys keys_;
    TConnectionLimits limits_;
    QHash<QString, QByteArray> pages_;
    QTcpServer* tcp_ = nullptr;
    int open_ = 0;
    QHash<QHostAddress, int> openFrom_;
    std::unordered_map<std::string, TRateWindow> commandRates_;
    // When each address may ask to pair again.
    std::unordered_map<std::string, QDeadlineTimer> pairAsked_;
    std::vector<TPairRequest> pairRequests_;
    TLogLimiter log_;
    TRemoteState state_;
    std::vector<QTcpSocket*> viewers_;
};
