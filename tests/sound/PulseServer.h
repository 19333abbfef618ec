#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

#include "Files.h"

// A PulseAudio server of the test's own, user-level, in a temp folder, with
// two null sinks that stand for a room's outputs: "speakers" (the default)
// and "projector". Stopped with the object.
class TPulseServer {
public:
    TPulseServer();
    ~TPulseServer();
    TPulseServer(const TPulseServer&) = delete;
    TPulseServer& operator=(const TPulseServer&) = delete;

    // For PULSE_SERVER.
    std::string Address() const;
    // The sinks that a client stream plays on now, by name, as the server sees it.
    std::vector<std::string> StreamSinks() const;
    // Whether any client stream plays: one round trip, for watching closely.
    bool AnyStream() const;
    void SetDefaultSink(const std::string& sink) const;
    // Unplugs it: its module goes, and the streams on it with it.
    void RemoveSink(const std::string& sink) const;

private:
    std::string Pactl(const std::string& arguments) const;

    TTempFolder folder_;
    pid_t pid_ = 0;
};
