#pragma once

#include <QDeadlineTimer>
#include <QElapsedTimer>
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
// here before they go to `commands`, and pairing asks `pairing`, only while
// the teacher has opened it.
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
    // Devices may ask to pair for the limits' pairing window from now.
    void OpenPairing();

private:
    struct TReply;
    struct TPairRequest {
        std::string id;
        QHostAddress from;
        enum class TState { Asked, Allowed, Refused } state = TState::Asked;
        TPairedDevice device;
        std::string token;
        QDeadlineTimer kept = QDeadlineTimer::Forever;
    };

    THttpAnswer Answer(const THttpRequest& request, QTcpSocket& socket) override;
    void Stream(QTcpSocket* socket) override;
    void Refused(QTcpSocket& socket, const char* why) override;

    // RemoteServerClients.cpp: who gets in, and the viewers' streams.
    void Accept();
    bool HasRoomFor(const QHostAddress& address) const;
    // Drops the oldest unpaired viewer of the group that holds most; false
    // when there is none to drop.
    bool MakeRoom();
    void Count(QTcpSocket* socket);
    void Uncount(QTcpSocket* socket);
    qint64 UnsentInAll() const;
    void PushToAll(const QByteArray& event);
    void Push(QTcpSocket& viewer, const QByteArray& event, qint64 unsentInAll);

    TReply Command(const QByteArray& message, const QHostAddress& from);
    THttpAnswer NonceAnswer(const QHostAddress& from);

    // RemoteServerPairing.cpp
    THttpAnswer AskToPair(const QHostAddress& from);
    THttpAnswer PairAnswer(const QString& id, const QHostAddress& from);
    void Answered(const std::string& id, TPairAnswer answer);

    TRemoteCommands& commands_;
    TRemotePairing& pairing_;
    TDeviceKeys keys_;
    TConnectionLimits limits_;
    QHash<QString, QByteArray> pages_;
    QTcpServer* tcp_ = nullptr;
    // The connections counted, each with its group.
    std::unordered_map<QTcpSocket*, std::string> counted_;
    std::unordered_map<std::string, int> openFrom_;
    TRateTable commandRates_;
    TRateTable nonceRates_;
    TRateTable noncePrefixRates_;
    QDeadlineTimer pairingOpen_;
    QDeadlineTimer quiet_;
    // When each address may ask to pair again.
    std::unordered_map<std::string, QDeadlineTimer> pairAsked_;
    // Prompts each prefix put on the window since pairing was opened.
    std::unordered_map<std::string, int> promptsFrom_;
    std::vector<TPairRequest> pairRequests_;
    TLogLimiter log_;
    TRemoteState state_;
    // Oldest first; with when their pushes last made progress.
    std::vector<QTcpSocket*> viewers_;
    std::unordered_map<QTcpSocket*, QElapsedTimer> progress_;
};
