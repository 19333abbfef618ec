#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

class TSettingsStore;

namespace RemoteKeys {
inline constexpr const char* Section = "remote";
inline constexpr const char* Port = "port";
}

inline constexpr quint16 DefaultRemotePort = 8123;

// Whether and where the remote pages are served, from the command line
// (--remote or --remote=PORT) or config.ini's [remote] port=PORT;
// --show-remote also shows their addresses in a dialog at start.
struct TRemoteOptions {
    bool on = false;
    bool show = false;
    quint16 port = DefaultRemotePort;
    std::string key;
    // Where the devices the teacher chose to remember are kept, beside the
    // key's file; empty when the key lasts for this run only.
    QString devicesPath;
    // One line each for what was asked for but could not be done.
    std::vector<std::string> problems;
};

// settings may be null (no config.ini). When remote is on and config.ini is
// in use, the key is read from the file at keyPath, or made and kept there;
// without config.ini it is made afresh.
TRemoteOptions ReadRemoteOptions(const QStringList& arguments, TSettingsStore* settings, const QString& keyPath);

// What the menu adds to the command line to turn the remote view on.
QString ShowRemoteSwitch();

// The viewer's address on every non-loopback address of this machine.
std::vector<std::string> RemoteViewerUrls(quint16 port);

// The viewer's and the control page's addresses on every non-loopback
// address of this machine, one per line.
std::vector<std::string> RemoteAddressLines(quint16 port, const std::string& key);
