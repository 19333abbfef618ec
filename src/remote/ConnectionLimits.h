#pragma once

#include <QtGlobal>
#include <chrono>

// The single-use nonces commands are signed with.
struct TNonceLimits {
    std::chrono::milliseconds lifetime{60'000};
    // A phone needs one or two at a time.
    int perAddress = 32;
    // The whole pool; once full, unpaired addresses are answered 429 rather
    // than any nonce given before being dropped.
    int inAll = 1024;
    // Of those, kept for paired devices: a crowd of strangers cannot draw
    // them all.
    int keptForPaired = 128;
};

// What one client, and all of them together, may take of the server. Each
// limit is checked before the work it bounds is done. A "group" is one IPv4
// address or one IPv6 /64: a laptop takes as many IPv6 addresses of its
// network's prefix as it likes.
struct TConnectionLimits {
    // A school's screens following one exam count, each classroom's from an
    // address of its own; well under the 1024 files a process may open.
    int maxConnections = 600;
    // For each group: a phone's tab needs a few; a laptop needs no more.
    int maxPerAddress = 8;
    // Near a full house only groups with no connection yet get in, so a
    // new phone still finds room while one machine holds all it may; in a
    // full one, such a group takes the place of the oldest unpaired viewer
    // of the group that holds most.
    int keptForNewcomers = 8;
    // Paired devices find this many more, however full the rest is.
    int keptForPaired = 8;
    qint64 maxHeadBytes = qint64{8} * 1024;
    qint64 maxBodyBytes = qint64{4} * 1024;
    // Commands a group may send to the window each second.
    int maxCommandsPerSecond = 10;
    // Nonces a group may draw each second, and a /24 (IPv4) or /64 (IPv6)
    // together, unless paired; a phone draws one per command.
    int maxNoncesPerSecond = 20;
    int maxNoncesPerPrefixPerSecond = 60;
    TNonceLimits nonces;
    // How long pairing stays open once the teacher opens it; outside it no
    // request reaches the window.
    std::chrono::milliseconds pairWindow{120'000};
    // How often one address may ask to pair: a student must not fill the
    // projector with prompts.
    std::chrono::milliseconds pairInterval{10'000};
    // Prompts a /24 or /64 may put on the window each pairing window.
    int maxPromptsPerPrefix = 3;
    // After a refusal the window shows no prompt for this long.
    std::chrono::milliseconds quietAfterRefusal{3'000};
    // Pushes waiting for a viewer that does not read (a connection's next
    // request is read only once its answer went out).
    qint64 maxUnsentBytes = qint64{256} * 1024;
    // The same for all clients together: a crowd that does not read takes
    // no more memory than this.
    qint64 maxUnsentInAll = qint64{16} * 1024 * 1024;
    // The kernel's send buffer of a viewer's stream: small, so that a viewer
    // that does not read soon shows it.
    int viewerSendBuffer = 8 * 1024;
    // A viewer whose pushes made no progress this long is dropped.
    std::chrono::milliseconds viewerStall{30'000};
    // A viewer hears from the server at least this often, even while the
    // count stands still, so that one gone without a word (a phone off the
    // Wi-Fi) is found and its place given back.
    std::chrono::milliseconds viewerKeepAlive{15'000};
    // A request's head must be whole this long after the connection opened
    // or the last answer went out, however slowly it trickles in; a
    // connection that says nothing more is closed then too.
    std::chrono::milliseconds headTimeout{10'000};
};
