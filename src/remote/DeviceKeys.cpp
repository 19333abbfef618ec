/*
 * Lets devices in and checks that their commands are signed. Pair hands a device its token, and
 * Keep and ReadKept carry the remembered ones across runs in a private file. For each command a
 * client first draws a nonce with Nonce, then sends a MAC made with its secret over that nonce,
 * the command and its text; Verify uses up the nonce, finds the secret and compares. The devices
 * and the pool of nonces are shared by these calls, and being paired also gives an address more
 * room in the pool.
 */
#include "remote/DeviceKeys.h"

#include <QDir>
#include <QMessageAuthenticationCode>
#include <algorithm>
#include <optional>
#include <utility>

#include "remote/RemoteKey.h"
#include "userfiles/PrivateFiles.h"

namespace {
// Paired ids start with 'd', both in Pair and in ReadKept, so none can be mistaken for this one.
const std::string ScriptDevice = "script";
// A classroom's phones, each line "id token address time".
constexpr qint64 MaxKeptBytes = qint64{64} * 1024;
constexpr int KeptFields = 4;
}

// HMAC-SHA256 as 64 lowercase hex digits. The line feeds keep the parts apart: command "ab" with
// text "c" does not sign like "a" with "bc".
std::string CommandMac(const std::string& secret, const std::string& nonce, const std::string& command,
                       const std::string& text)
{
    const QByteArray message = QByteArray::fromStdString(nonce + "\n" + command + "\n" + text);
    return QMessageAuthenticationCode::hash(message, QByteArray::fromStdString(secret), QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

TDeviceKeys::TDeviceKeys(std::string scriptKey, QString keptPath, TNonceLimits limits)
    : scriptKey_(std::move(scriptKey)), keptPath_(std::move(keptPath)), limits_(limits)
{
    if (!keptPath_.isEmpty())
        ReadKept();
}

void TDeviceKeys::ReadKept()
{
    const std::optional<QByteArray> bytes = ReadPrivateFile(keptPath_, MaxKeptBytes);
    if (!bytes)
        return;
    for (const QByteArray& line : bytes->split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // value() gives an empty array for a field that is not there, so a short line can be read
        // before its size is checked.
        const QHostAddress from(QString::fromLatin1(fields.value(2)));
        const QDateTime paired = QDateTime::fromString(QString::fromLatin1(fields.value(3)), Qt::ISODate);
        bool numbered = false;
        const int number = fields.value(0).mid(1).toInt(&numbered);
        // A bad line is skipped and the others still count; the next Keep drops it from the file,
        // as it writes from devices_ alone.
        if (fields.size() != KeptFields || !fields[0].startsWith('d') || !numbered ||
            !IsRemoteKey(fields[1].toStdString()) || from.isNull() || !paired.isValid())
            continue;
        devices_.push_back({{fields[0].toStdString(), Shown(from), paired}, from, fields[1].toStdString(), true});
        // Numbering goes on past the highest id kept: after d2 and d7 the next device is d8.
        nextDevice_ = std::max(nextDevice_, number + 1);
    }
}

// Rewrites the whole file from the remembered devices. When that fails they stay paired for this
// run, and the message waits for TakeProblems.
void TDeviceKeys::Keep()
{
    if (keptPath_.isEmpty())
        return;
    QByteArray bytes;
    for (const TDevice& device : devices_)
        if (device.remembered)
            bytes += QByteArray::fromStdString(device.shown.id + ' ' + device.token + ' ' + device.shown.address +
                                               ' ') +
                     device.shown.paired.toString(Qt::ISODate).toLatin1() + '\n';
    if (!WritePrivateFile(keptPath_, bytes))
        problems_.push_back("Unable to write to " + QDir::toNativeSeparators(keptPath_).toStdString() +
                            ": the devices let in are not remembered");
}

std::vector<std::string> TDeviceKeys::TakeProblems()
{
    return std::exchange(problems_, {});
}

std::string TDeviceKeys::Shown(const QHostAddress& address)
{
    bool isIpv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIpv4);
    return (isIpv4 ? QHostAddress(ipv4) : address).toString().toStdString();
}

TPairedDevice TDeviceKeys::Pair(const QHostAddress& from, bool remember, std::string& token)
{
    token = MakeRemoteKey();
    // Whole seconds: what the file keeps.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    TDevice device{{"d" + std::to_string(nextDevice_++), Shown(from), now}, from, token, remember};
    devices_.push_back(device);
    if (remember)
        Keep();
    return device.shown;
}

void TDeviceKeys::RevokeAll()
{
    // Asked before the clear, as nothing could tell afterwards. Keep then writes an empty file, so
    // the devices do not return at the next start.
    const bool anyKept =
        std::any_of(devices_.begin(), devices_.end(), [](const TDevice& device) { return device.remembered; });
    devices_.clear();
    if (anyKept)
        Keep();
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
    // isEqual by default takes an IPv4 address and its IPv6-mapped form as the same.
    return std::any_of(devices_.begin(), devices_.end(),
                       [&](const TDevice& device) { return device.from.isEqual(address); });
}

std::optional<std::string> TDeviceKeys::Nonce(const QHostAddress& from)
{
    // Expired nonces go first, so that they count toward neither limit below.
    nonces_.erase(
        std::remove_if(nonces_.begin(), nonces_.end(), [](const TNonce& n) { return n.expires.hasExpired(); }),
        nonces_.end());
    // A flood from one address drops only that address's oldest, never
    // another device's.
    const auto mine = [&](const TNonce& n) { return n.from.isEqual(from); };
    // Nonces are appended and share one lifetime, so the first match is this address's oldest.
    if (std::count_if(nonces_.begin(), nonces_.end(), mine) >= limits_.perAddress)
        nonces_.erase(std::find_if(nonces_.begin(), nonces_.end(), mine));
    // With the default limits an unpaired address is refused once 896 nonces are out (1024 - 128),
    // a paired one at 1024.
    const std::size_t room =
        static_cast<std::size_t>(limits_.inAll - (IsPaired(from) ? 0 : limits_.keptForPaired));
    if (nonces_.size() >= room)
        return std::nullopt;
    nonces_.push_back({MakeRemoteKey(), from, QDeadlineTimer(limits_.lifetime)});
    return nonces_.back().value;
}

// The pointer leads into scriptKey_ or devices_, so it must not be held across Pair or RevokeAll.
const std::string* TDeviceKeys::Secret(const std::string& device) const
{
    if (device == ScriptDevice)
        return &scriptKey_;
    for (const TDevice& paired : devices_)
        if (paired.shown.id == device)
            return &paired.token;
    return nullptr;
}

TDeviceKeys::TVerdict TDeviceKeys::Verify(const QHostAddress& from, const std::string& device,
                                          const std::string& nonce, const std::string& command,
                                          const std::string& text, const std::string& mac)
{
    const auto given = std::find_if(nonces_.begin(), nonces_.end(), [&](const TNonce& n) {
        return n.from.isEqual(from) && !n.expires.hasExpired() && SameKey(n.value, nonce);
    });
    if (given == nonces_.end())
        return TVerdict::NoNonce;
    // Used up before the signature is checked: a failed try costs the nonce too, and the same
    // command sent again gets NoNonce.
    nonces_.erase(given);
    const std::string* secret = Secret(device);
    // An empty secret counts as no device, since anyone can compute a MAC under an empty key.
    if (!secret || secret->empty())
        return TVerdict::UnknownDevice;
    return SameKey(CommandMac(*secret, nonce, command, text), mac) ? TVerdict::Signed : TVerdict::BadSignature;
}
