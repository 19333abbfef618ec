#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "Recording.h"

// Where SDL's disk driver writes: a pipe read as the bytes come. The driver
// truncates its file at every device open and writes nothing while the
// device is closed, and the sound layer closes it whenever no cue sounds; so
// what arrives is laid on a timeline by its arrival time, and the silence
// between two opens keeps its length in the recording.
class TDiskAudioCapture {
public:
    using TClock = std::chrono::steady_clock;

    explicit TDiskAudioCapture(std::filesystem::path pipe);
    ~TDiskAudioCapture();
    TDiskAudioCapture(const TDiskAudioCapture&) = delete;
    TDiskAudioCapture& operator=(const TDiskAudioCapture&) = delete;

    // For SDL_DISKAUDIOFILE.
    const std::filesystem::path& Path() const { return pipe_; }
    // Everything played so far; call it once every writer closed its device.
    TRecording Recording();
    // When the first sample above silence arrived, if one did.
    std::optional<TClock::time_point> FirstSound() const;

private:
    void Read();
    void Take(const char* bytes, std::size_t count, bool sameOpen);

    std::filesystem::path pipe_;
    int fd_ = -1;
    TClock::time_point start_;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<unsigned char> timeline_;
    TClock::time_point lastArrival_;
    std::optional<TClock::time_point> firstSound_;
    std::thread reader_;
};
