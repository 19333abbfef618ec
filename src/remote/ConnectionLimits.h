#pragma once

#include <QtGlobal>
#include <chrono>

// What one client, and all of them together, may take of the server. Each
// limit is checked before the work it bounds is done.
struct TConnectionLimits {
    // A school's screens following one exam count, each classroom's from an
    // address of its own; well under the 1024 files a process may open.
    int maxConnections = 600;
    // A phone's tab needs a few; a laptop needs no more.
    int maxPerAddress = 8;
    // Near a full house only addresses with no connection yet get in, so a
    // new phone still finds room while one machine holds all it may.
    int keptForNewcomers = 8;
    // Paired devices find this many more, however full the rest is.
    int keptForPaired = 8;
    qint64 maxHeadBytes = qint64{8} * 1024;
    qint64 maxBodyBytes = qint64{4} * 1024;
    // Commands an address may send to the window each second.
    int maxCommandsPerSecond = 10;
    // How often one address may ask to pair: a student must not fill the
    // projector with prompts.
    std::chrono::milliseconds pairInterval{10'000};
    // Answers and pushes waiting for a client that does not read.
    qint64 maxUnsentBytes = qint64{256} * 1024;
    // A viewer hears from the server at least this often, even while the
    // count stands still, so that one gone without a word (a phone off the
    // Wi-Fi) is found and its place given back.
    std::chrono::milliseconds viewerKeepAlive{15'000};
    // A request's head must be whole this long after the connection opened
    // or the last answer went out, however slowly it trickles in; a
    // connection that says nothing more is closed then too.
    std::chrono::milliseconds headTimeout{10'000};
};
