/*
 * Keeps the network server on its own thread and carries calls between it and the window's thread
 * through Qt's event queues. Calls from the window go through anchor_, an object living on the
 * server's thread: Publish is queued and returns at once, while calls that need a result or a
 * finished action block. In the other direction TCommandBridge queues commands and pairing
 * requests to windowSide, and a command's caller sleeps until the window has run it, the host
 * closes or CommandWait passes. The end must keep its order: Close, delete the server, stop the
 * thread.
 */
#include "remote/RemoteHost.h"

#include <QMetaObject>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "remote/RemoteServer.h"

namespace {
// A command the window has not run by then is given up: the server's
// thread must not wait on a window that is gone or stuck.
constexpr auto CommandWait = std::chrono::seconds(2);
}

// Runs each command on the window's thread and waits for its answer;
// hands pairing requests over and their answers back without waiting.
class TCommandBridge : public TRemoteCommands, public TRemotePairing {
public:
    TCommandBridge(TRemoteCommands& commands, TRemotePairing& pairing, QObject* serverSide)
        : commands_(commands), pairing_(pairing), serverSide_(serverSide)
    {
    }

    std::string Run(TRemoteCommand command, const std::string& text) override
    {
        return Cross([command, text](TRemoteCommands& c) { return c.Run(command, text); });
    }

    void AskToPair(const std::string& address, const std::string& code,
                   std::function<void(TPairAnswer)> answer) override
    {
        // The texts are captured by copy because this returns before the window's thread gets to
        // the call.
        QMetaObject::invokeMethod(
            &windowSide,
            [this, address, code, answer = std::move(answer)] {
                // Both run on the window's thread: an answer given once the
                // host is gone is dropped; one given before reaches the
                // server ahead of its end.
                pairing_.AskToPair(address, code,
                                   [alive = alive_, server = serverSide_, answer](TPairAnswer given) {
                                       if (*alive)
                                           QMetaObject::invokeMethod(
                                               server, [answer, given] { answer(given); }, Qt::QueuedConnection);
                                   });
            },
            Qt::QueuedConnection);
    }

    // No more waiting: the window's thread is about to stop the server's.
    void Close()
    {
        *alive_ = false;
        {
            // Set under the lock so that Cross cannot miss it between testing its condition and
            // falling asleep.
            const std::lock_guard<std::mutex> lock(mutex_);
            closed_ = true;
        }
        answered_.notify_all();
    }

    // Lives on the thread that makes the bridge, so calls queued to it run there. Those still
    // queued when it is destroyed are dropped, and with them their use of this.
    QObject windowSide;

private:
    // One command's result, guarded by mutex_. It is shared because the window may finish the
    // command after Cross has stopped waiting, so it cannot live on Cross's stack.
    struct TJob {
        bool done = false;
        std::string error;
    };

    std::string Cross(std::function<std::string(TRemoteCommands&)> command)
    {
        auto job = std::make_shared<TJob>();
        QMetaObject::invokeMethod(
            &windowSide,
            [this, job, command = std::move(command)] {
                // Runs without the lock: wait_for must take mutex_ again before it can return,
                // even after a timeout, so a slow command holding it would stretch the wait.
                std::string error = command(commands_);
                {
                    const std::lock_guard<std::mutex> lock(mutex_);
                    job->done = true;
                    job->error = std::move(error);
                }
                answered_.notify_all();
            },
            Qt::QueuedConnection);
        std::unique_lock<std::mutex> lock(mutex_);
        // The condition also covers an answer given before the wait began, a bridge already closed
        // and wake-ups without a cause.
        answered_.wait_for(lock, CommandWait, [&] { return job->done || closed_; });
        return job->error;
    }

    TRemoteCommands& commands_;
    TRemotePairing& pairing_;
    QObject* serverSide_;
    // Shared with the answer callbacks, which may outlive the bridge. It is written and read on
    // the window's thread only, so it needs no lock.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::mutex mutex_;
    std::condition_variable answered_;
    bool closed_ = false;
};

TRemoteHost::TRemoteHost(TRemoteCommands& commands, TRemotePairing& pairing, std::string key,
                         TConnectionLimits limits, QString keptDevicesPath)
    : anchor_(new QObject)
{
    bridge_ = std::make_unique<TCommandBridge>(commands, pairing, anchor_);
    thread_.setObjectName(QStringLiteral("remote"));
    anchor_->moveToThread(&thread_);
    QObject::connect(&thread_, &QThread::finished, anchor_, &QObject::deleteLater);
    thread_.start();
    // Making the server here gives it, its timer and its sockets the server's thread. The call
    // blocks, so the captured references stay valid and server_ is set once the constructor
    // returns.
    QMetaObject::invokeMethod(
        anchor_,
        [&] {
            server_ = new TRemoteServer(*bridge_, *bridge_,
                                        TDeviceKeys(std::move(key), keptDevicesPath, limits.nonces), limits);
        },
        Qt::BlockingQueuedConnection);
}

TRemoteHost::~TRemoteHost()
{
    // Must come first: the server's thread may be waiting in Cross for this very thread, and the
    // blocking delete could not start until that wait ran out.
    bridge_->Close();
    QMetaObject::invokeMethod(
        anchor_, [this] { delete server_; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

std::string TRemoteHost::Listen(const QHostAddress& address, quint16 port)
{
    std::string why;
    QMetaObject::invokeMethod(
        anchor_,
        [&] {
            why = server_->Listen(address, port);
            // Read back after a failure too, since the server then keeps the port it had before,
            // or 0 if it had none.
            port_ = server_->Port();
        },
        Qt::BlockingQueuedConnection);
    return why;
}

void TRemoteHost::Publish(const TRemoteState& state)
{
    // The pointer and the state are copied, so the queued call uses neither the host nor the
    // caller's state.
    TRemoteServer* server = server_;
    QMetaObject::invokeMethod(
        anchor_, [server, state] { server->Publish(state); }, Qt::QueuedConnection);
}

std::vector<TPairedDevice> TRemoteHost::Devices() const
{
    std::vector<TPairedDevice> devices;
    QMetaObject::invokeMethod(
        anchor_, [&] { devices = server_->Devices(); }, Qt::BlockingQueuedConnection);
    return devices;
}

void TRemoteHost::RevokeDevices()
{
    QMetaObject::invokeMethod(
        anchor_, [this] { server_->RevokeDevices(); }, Qt::BlockingQueuedConnection);
}

void TRemoteHost::OpenPairing()
{
    QMetaObject::invokeMethod(
        anchor_, [this] { server_->OpenPairing(); }, Qt::BlockingQueuedConnection);
}
