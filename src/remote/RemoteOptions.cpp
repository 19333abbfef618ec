/*
 * Settles from config.ini and the command line whether remote control runs, on which port and with
 * which key, and builds the address lines to show. The settings are read first and the arguments
 * after them in order, so a later source overrides an earlier one. The key comes last and only
 * when remote is on, so a run without it leaves the key file alone. A bad port or a key that
 * cannot be written becomes a line in problems, not an exception.
 */
#include "remote/RemoteOptions.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkInterface>
#include <optional>
#include <utility>

#include "remote/RemoteKey.h"
#include "remote/RemoteKeyFile.h"
#include "settings/SettingsStore.h"
#include "userfiles/PrivateFiles.h"

namespace {

const QString Switch = QStringLiteral("--remote");
const QString ShowSwitch = QStringLiteral("--show-remote");

// The range is tested before the cast to 16 bits, which would turn 70000 into 4464. Empty text,
// "-1" and "80a" already fail in toUInt.
std::optional<quint16> PortNumber(const QString& text)
{
    bool ok = false;
    const uint port = text.trimmed().toUInt(&ok);
    if (!ok || port == 0 || port > 65535)
        return std::nullopt;
    return static_cast<quint16>(port);
}

void ReadPort(TRemoteOptions& options, const QString& text, const std::string& where)
{
    options.on = true;
    if (const std::optional<quint16> port = PortNumber(text)) {
        options.port = *port;
        return;
    }
    // A bad port turns off even what an earlier source turned on. A later switch can turn it on
    // again, but the problem's line stays.
    options.on = false;
    options.problems.push_back(where + ": '" + text.toStdString() + "' is no port number, remote control off");
}

void ReadKey(TRemoteOptions& options, TSettingsStore* settings, const QString& keyPath)
{
    // devicesPath stays empty on this way out, so remembered devices are not kept in a shared
    // folder either.
    if (settings && IsInSharedFolder(keyPath)) {
        options.key = MakeRemoteKey();
        options.problems.push_back(QFileInfo(keyPath).absolutePath().toStdString() +
                                   ": others may write to this folder: the control key lasts for this run only");
        return;
    }
    // Kept between runs only where the settings are, as the port is.
    const QString devicesPath = QFileInfo(keyPath).absolutePath() + QStringLiteral("/remote-devices");
    if (settings) {
        options.key = ReadKeptRemoteKey(keyPath);
        options.devicesPath = devicesPath;
        if (!options.key.empty())
            return;
    }
    options.key = MakeRemoteKey();
    if (!settings)
        return;
    try {
        KeepRemoteKey(keyPath, options.key);
    } catch (const ERemoteKeyWriteError& error) {
        // Remembered devices go with the key: when it cannot be kept, neither are they.
        options.devicesPath.clear();
        options.problems.push_back(std::string(error.what()) + ": the control key lasts for this run only");
    }
}

std::string Host(const QHostAddress& address)
{
    const QString text = address.toString();
    // The brackets keep an IPv6 address's own colons apart from the one before the port.
    return address.protocol() == QAbstractSocket::IPv6Protocol ? "[" + text.toStdString() + "]"
                                                               : text.toStdString();
}

}

TRemoteOptions ReadRemoteOptions(const QStringList& arguments, TSettingsStore* settings, const QString& keyPath)
{
    TRemoteOptions options;
    if (settings) {
        const std::string port = settings->ReadString(RemoteKeys::Section, RemoteKeys::Port, "");
        if (!port.empty())
            ReadPort(options, QString::fromStdString(port), "config.ini [remote] port");
    }
    // With port=9000 in config.ini, "--show-remote" keeps 9000, a bare "--remote" goes back to
    // 8123 and "--remote=9100" takes 9100. Other arguments are passed over.
    for (const QString& argument : arguments) {
        if (argument == Switch) {
            options.on = true;
            options.port = DefaultRemotePort;
        } else if (argument == ShowSwitch) {
            options.on = true;
            options.show = true;
        } else if (argument.startsWith(Switch + QLatin1Char('='))) {
            // The 1 skips the "=": "--remote=8200" leaves "8200", and "--remote=" leaves empty
            // text, which turns remote off.
            ReadPort(options, argument.mid(Switch.size() + 1), Switch.toStdString());
        }
    }
    if (options.on)
        ReadKey(options, settings, keyPath);
    return options;
}

std::vector<std::string> RemoteViewerUrls(quint16 port)
{
    std::vector<std::string> urls;
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        // A link-local address needs its interface's name, which browsers do not take.
        if (address.isLoopback() || address.isLinkLocal())
            continue;
        urls.push_back("http://" + Host(address) + ":" + std::to_string(port) + "/");
    }
    return urls;
}

std::vector<std::string> RemoteAddressLines(quint16 port, const std::string& key)
{
    std::vector<std::string> lines;
    for (const std::string& viewer : RemoteViewerUrls(port)) {
        lines.push_back("viewer:  " + viewer);
        // The viewer's address ends in "/", so appending "control" to this line makes the control
        // page's path.
        lines.push_back("control: " + viewer);
        // After "#": a browser never sends it, so no log or proxy sees it.
        lines.back().append("control#key=").append(key);
    }
    return lines;
}

QString ShowRemoteSwitch()
{
    return ShowSwitch;
}
