#include "remote/DeviceKeys.h"

#include <QMessageAuthenticationCode>
#include <algorithm>

#include "remote/RemoteKey.h"

namespace {
const std::string ScriptDevice = "script";
constexpr auto NonceLifetime = std::chrono::seconds(60);
// A phone needs one or two at a time; a flood from one address drops only
// that address's oldest, never another phone's.
constexpr std::size_t NoncesPerAddress = 32;
constexpr std::size_t NoncesInAll = 1024;
}

std::string CommandMac(const std::string& secret, const std::string& nonce, const std::string& command,
                       const std::string& text)
{
    const QByteArray message = QByteArray::fromStdString(nonce + "\n" + command + "\n" + text);
    return QMessageAuthenticationCode::hash(message, QByteArray::fromStdString(secret), QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

TDeviceKeys::TDeviceKeys(std::string scriptKey) : scriptKey_(std::move(scriptKey)) {}

std::string TDeviceKeys::Shown(const QHostAddress& address)
{
    bool isIpv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIpv4);
    return (isIpv4 ? QHostAddress(ipv4) : address).toString().toStdString();
}

TPairedDevice TDeviceKeys::Pair(const QHostAddress& from, std::string& token)
{
    token = MakeRemoteKey();
    TDevice device{{"d" + std::to_string(nextDevice_++), Shown(from), QDateTime::currentDateTime()}, from, token};
    devices_.push_back(device);
    return device.shown;
}

void TDeviceKeys::RevokeAll()
{
    devices_.clear();
}

std::vector<TPairedDevice> TDeviceKeys::Devices() const
{
    std::vector<TPairedDevice> shown;
    for (const TDevice& device : devices_)
        shown.push_back(device.shown);
    return shown;
}

bool TDeviceKeys::IsPaired(const QHostAddress& address) const
{
    return std::any_of(devices_.begin(), devices_.end(),
                       [&](const TDevice& device) { return device.from.isEqual(address); });
}

std::string TDeviceKeys::Nonce(const QHostAddress& from)
{
    nonces_.erase(
        std::remove_if(nonces_.begin(), nonces_.end(), [](const TNonce& n) { return n.expires.hasExpired(); }),
        nonces_.end());
    const auto mine = [&](const TNonce& n) { return n.from.isEqual(from); };
    if (static_cast<std::size_t>(std::count_if(nonces_.begin(), nonces_.end(), mine)) >= NoncesPerAddress)
        nonces_.erase(std::find_if(nonces_.begin(), nonces_.end(), mine));
    if (nonces_.size() >= NoncesInAll)
        nonces_.pop_front();
    nonces_.push_back({MakeRemoteKey(), from, QDeadlineTimer(NonceLifetime)});
    return nonces_.back().value;
}

const std::string* TDeviceKeys::Secret(const std::string& device) const
{
    if (device == ScriptDevice)
        return &scriptKey_;
    for (const TDevice& paired : devices_)
        if (paired.shown.id == device)
            return &paired.token;
    return nullptr;
}

bool TDeviceKeys::Verify(const QHostAddress& from, const std::string& device, const std::string& nonce,
                         const std::string& command, const std::string& text, const std::string& mac)
{
    const auto given = std::find_if(nonces_.begin(), nonces_.end(), [&](const TNonce& n) {
        return n.from.isEqual(from) && !n.expires.hasExpired() && SameKey(n.value, nonce);
    });
    if (given == nonces_.end())
        return false;
    nonces_.erase(given);
    const std::string* secret = Secret(device);
    return secret && !secret->empty() && SameKey(CommandMac(*secret, nonce, command, text), mac);
}
