#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QString>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "LiveViewer.h"
#include "remote/RemoteHost.h"
#include "remote/RemotePairing.h"

// Records every command and answers with the error text it is given.
class TRecordingCommands : public TRemoteCommands {
public:
    std::vector<std::string> calls;
    std::string error;

    std::string Run(TRemoteCommand command, const std::string& text) override
    {
        switch (command) {
        case TRemoteCommand::Start:
            return Record("start");
        case TRemoteCommand::Stop:
            return Record("stop");
        case TRemoteCommand::Choice:
            return Record("choice " + text);
        case TRemoteCommand::Seconds:
            return Record("seconds " + text);
        case TRemoteCommand::Title:
            return Record("title " + text);
        case TRemoteCommand::Pause:
            return Record("pause");
        }
        return Record("unknown " + text);
    }

private:
    std::string Record(const std::string& call)
    {
        calls.push_back(call);
        return error;
    }
};

// Keeps each pairing request until the test answers it, as the teacher would.
class THeldPairing : public TRemotePairing {
public:
    std::vector<std::string> asked;
    std::vector<std::string> codes;

    void AskToPair(const std::string& address, const std::string& code,
                   std::function<void(TPairAnswer)> answer) override
    {
        asked.push_back(address);
        codes.push_back(code);
        answers_.push_back(std::move(answer));
    }
    // Answers the oldest request not yet answered.
    void Answer(TPairAnswer given)
    {
        auto answer = std::move(answers_.front());
        answers_.erase(answers_.begin());
        answer(given);
    }
    std::size_t Waiting() const { return answers_.size(); }

private:
    std::vector<std::function<void(TPairAnswer)>> answers_;
};

struct TResponse {
    int status = 0;
    QByteArray body;
    QByteArray contentType;
};

// A remote server on a loopback port of its own, and real clients for it.
class RemoteFixture : public ::testing::Test {
protected:
    static constexpr const char* Key = "00112233445566778899aabbccddeeff";

    void Start(TConnectionLimits limits = {}, const QString& keptDevicesPath = {});
    QString Url(const QString& pathAndQuery) const;
    // The Host line a browser sends this server.
    QByteArray HostField() const;

    // A POST carries JSON, as the pages send it.
    TResponse Send(const QByteArray& method, const QString& pathAndQuery, const QByteArray& body = {});
    TResponse Get(const QString& pathAndQuery) { return Send("GET", pathAndQuery); }
    // A command signed, as the control page signs it, with a fresh nonce
    // and the given device's secret; the key is the "script" device's.
    TResponse Command(const std::string& key, const std::string& command, const std::string& text = "");
    TResponse DeviceCommand(const std::string& device, const std::string& token, const std::string& command,
                            const std::string& text = "");
    QByteArray CommandJson(const std::string& key, const std::string& command, const std::string& text);
    QByteArray SignedJson(const std::string& device, const std::string& token, const std::string& command,
                          const std::string& text);
    std::string Nonce();
    // The same signed from another loopback address, with a nonce fetched
    // from there.
    QByteArray SignedJsonFrom(const QHostAddress& from, const std::string& device, const std::string& token,
                              const std::string& command, const std::string& text);
    // A POST of a command's JSON as raw bytes, with the fields a page sends.
    QByteArray CommandPost(const QByteArray& body);

    // A viewer of /live; null when its stream did not open.
    std::unique_ptr<TLiveViewer> Viewer(const QHostAddress& from = QHostAddress::LocalHost);
    // The whole answer of the server to raw bytes, once it closes or stops
    // sending, from the given loopback address (over IPv6 from ::1).
    QByteArray Raw(const QByteArray& request, const QHostAddress& from = QHostAddress::LocalHost);

    TRecordingCommands commands;
    THeldPairing pairing;
    std::unique_ptr<TRemoteHost> server;

private:
    QNetworkAccessManager network_;
};

// The window's cadence while an attack runs: a 20 ms timer on this thread
// (the window's), and the longest gap between two of its ticks.
class TCadence {
public:
    static constexpr qint64 Period = 20;
    // Late by more than this, the window's second would show late.
    static constexpr qint64 Slack = 100;

    TCadence();
    qint64 WorstGap() const { return worst_; }

private:
    QTimer tick_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 worst_ = 0;
};

// The signature the pages compute, made here without the program's code.
QByteArray PageMac(const std::string& token, const std::string& nonce, const std::string& command,
                   const std::string& text);

// This process's resident memory.
qint64 ResidentBytes();

// Waits until the condition holds, running the event loop; false on timeout.
bool WaitFor(const std::function<bool()>& condition, int milliseconds = 5000);
