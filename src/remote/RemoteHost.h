#pragma once

#include <QHostAddress>
#include <QThread>
#include <atomic>
#include <memory>
#include <string>

#include "remote/ConnectionLimits.h"
#include "remote/DeviceKeys.h"
#include "remote/RemoteCommands.h"
#include "remote/RemotePairing.h"

class TRemoteServer;
class TCommandBridge;

// The remote server on a thread of its own, so that nothing a client sends
// can hold up the thread that made this (the window's). Only checked
// commands and pairing requests, one at a time, cross to that thread,
// queued and bounded in rate; the shown state crosses the other way as one
// small value per change.
class TRemoteHost {
public:
    // commands and pairing run on the thread that makes the host; the
    // devices remembered are kept in the file at keptDevicesPath, when
    // there is one.
    TRemoteHost(TRemoteCommands& commands, TRemotePairing& pairing, std::string key, TConnectionLimits limits = {},
                QString keptDevicesPath = {});
    ~TRemoteHost();
    TRemoteHost(const TRemoteHost&) = delete;
    TRemoteHost& operator=(const TRemoteHost&) = delete;

    // Empty when the port is open, else why not; another port may be tried.
    std::string Listen(const QHostAddress& address, quint16 port);
    quint16 Port() const { return port_; }

    void Publish(const TRemoteState& state);

    std::vector<TPairedDevice> Devices() const;
    void RevokeDevices();
    // Devices may ask to pair for the limits' pairing window from now.
    void OpenPairing();

private:
    std::unique_ptr<TCommandBridge> bridge_;
    QThread thread_;
    QObject* anchor_;
    TRemoteServer* server_ = nullptr;
    std::atomic<quint16> port_{0};
};
