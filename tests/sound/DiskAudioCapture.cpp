#include "DiskAudioCapture.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace {

constexpr std::size_t FrameBytes = OutputChannels * sizeof(std::int16_t);
// The driver writes one buffer (23 ms) at a time while open: a longer pause
// means the device was closed and opened again.
constexpr auto NewOpenAfter = std::chrono::milliseconds(70);
constexpr int PollMilliseconds = 10;

} // namespace

TDiskAudioCapture::TDiskAudioCapture(std::filesystem::path pipe) : pipe_(std::move(pipe))
{
    if (mkfifo(pipe_.c_str(), 0600) != 0)
        throw std::runtime_error("cannot make the pipe " + pipe_.string());
    // Read and write: the pipe then never reports an end when a writer closes.
    fd_ = open(pipe_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0)
        throw std::runtime_error("cannot open the pipe " + pipe_.string());
    start_ = TClock::now();
    reader_ = std::thread([this] { Read(); });
}

TDiskAudioCapture::~TDiskAudioCapture()
{
    stopping_ = true;
    if (reader_.joinable())
        reader_.join();
    close(fd_);
    std::filesystem::remove(pipe_);
}

TRecording TDiskAudioCapture::Recording()
{
    stopping_ = true;
    if (reader_.joinable())
        reader_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    const std::size_t whole = timeline_.size() / FrameBytes * FrameBytes;
    return TRecording::FromPcm(timeline_.data(), whole);
}

std::optional<TDiskAudioCapture::TClock::time_point> TDiskAudioCapture::FirstSound() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return firstSound_;
}

void TDiskAudioCapture::Read()
{
    char bytes[1 << 16];
    for (;;) {
        const bool last = stopping_;
        pollfd waiting{fd_, POLLIN, 0};
        poll(&waiting, 1, last ? 0 : PollMilliseconds);
        // What is left once the writers closed belongs to the last open.
        for (ssize_t count; (count = read(fd_, bytes, sizeof bytes)) > 0;)
            Take(bytes, static_cast<std::size_t>(count), last);
        if (last)
            return;
    }
}

void TDiskAudioCapture::Take(const char* bytes, std::size_t count, bool sameOpen)
{
    const TClock::time_point now = TClock::now();
    std::lock_guard<std::mutex> lock(mutex_);
    if (!sameOpen && (timeline_.empty() || now - lastArrival_ > NewOpenAfter)) {
        const auto since = std::chrono::duration<double>(now - start_).count();
        const auto at = static_cast<std::size_t>(since * OutputRate) * FrameBytes;
        if (at > timeline_.size())
            timeline_.resize(at, 0);
    }
    lastArrival_ = now;
    if (!firstSound_ && std::any_of(bytes, bytes + count, [](char byte) { return byte != 0; }))
        firstSound_ = now;
    timeline_.insert(timeline_.end(), bytes, bytes + count);
}
