#pragma once

#include <QDateTime>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QString>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "remote/ConnectionLimits.h"

// A phone the teacher let steer the timer.
struct TPairedDevice {
    std::string id;
    // As the prompt showed it.
    std::string address;
    QDateTime paired;
};

// The secrets commands are signed with: the key of scripts (device
// "script") and one token per paired device, and the single-use nonces a
// signature covers, so that a command seen on the network cannot be sent
// again. A signature is the hex HMAC-SHA256, under the secret's text, of
// "nonce \n command \n text". Devices the teacher chose to remember are
// kept in a private file, one a line, when there is a path for it.
class TDeviceKeys {
public:
    // What a signed command's check found.
    enum class TVerdict {
        Signed,
        // No nonce given to this address by that value, or it expired: the
        // device asks for a fresh one.
        NoNonce,
        // The device is not (or no longer) paired: it must pair again.
        UnknownDevice,
        BadSignature,
    };

    explicit TDeviceKeys(std::string scriptKey, QString keptPath = {}, TNonceLimits limits = {});

    // A new device and its token, shown to it once.
    TPairedDevice Pair(const QHostAddress& from, bool remember, std::string& token);
    void RevokeAll();
    // Lines for the log about the file, since last asked.
    std::vector<std::string> TakeProblems();
    std::vector<TPairedDevice> Devices() const;
    bool IsPaired(const QHostAddress& address) const;

    // A fresh nonce for a client at the address; only that address may use
    // it, once, within its lifetime. An address that holds its share gives
    // up its own oldest; none when the pool is full for such an address.
    std::optional<std::string> Nonce(const QHostAddress& from);
    // Whether mac signs the command under the device's secret with a nonce
    // given to this address; the nonce is used up either way.
    TVerdict Verify(const QHostAddress& from, const std::string& device, const std::string& nonce,
                    const std::string& command, const std::string& text, const std::string& mac);

    // How the address is shown: an IPv4 peer as IPv4, though the server
    // listens on both.
    static std::string Shown(const QHostAddress& address);

private:
    struct TDevice {
        TPairedDevice shown;
        QHostAddress from;
        std::string token;
        bool remembered = false;
    };
    struct TNonce {
        std::string value;
        QHostAddress from;
        QDeadlineTimer expires;
    };

    const std::string* Secret(const std::string& device) const;
    void ReadKept();
    void Keep();

    std::string scriptKey_;
    QString keptPath_;
    TNonceLimits limits_;
    std::vector<std::string> problems_;
    std::vector<TDevice> devices_;
    std::deque<TNonce> nonces_;
    int nextDevice_ = 1;
};

// The signature of a command under a secret, as the pages compute it.
std::string CommandMac(const std::string& secret, const std::string& nonce, const std::string& command,
                       const std::string& text);
