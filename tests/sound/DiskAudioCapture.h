#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "Recording.h"

// Where SDL's disk driver writes: a pipe read as the bytes come. The driver
// truncates its file at every device open and writes nothing while the
// device is closed, and the sound layer closes it whenever no cue sounds; so
// what each open writes is laid on a timeline at the time its first bytes
// arrive, and the silence between two opens keeps its length.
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
    // When each sound began to arrive: the first bytes above silence after
    // silence or after a new open.
    std::vector<TClock::time_point> Onsets() const;

private:
    void Read();
    void Take(const char* bytes, std::size_t count);

    std::filesystem::path pipe_;
    int fd_ = -1;
    int closes_ = -1; // inotify: a writer closed the pipe
    TClock::time_point start_;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<unsigned char> timeline_;
    bool newOpen_ = true;
    bool sounding_ = false;
    std::vector<TClock::time_point> onsets_;
    std::thread reader_;
};
