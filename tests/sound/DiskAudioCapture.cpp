/*
 * Collects what the disk driver writes, on a thread that runs from the constructor until
 * Recording() or the destructor stops it. Read() drains the pipe and notes when a writer has
 * closed it; Take() then pads the timeline up to the present before it appends the next bytes. The
 * mutex guards the timeline, the onsets and the two flags Take() works with. Recording() ends the
 * capture for good, so nothing played later is kept.
 */
#include "DiskAudioCapture.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace {

constexpr std::size_t FrameBytes = OutputChannels * sizeof(std::int16_t);
constexpr int PollMilliseconds = 10;

} // namespace

TDiskAudioCapture::TDiskAudioCapture(std::filesystem::path pipe) : pipe_(std::move(pipe))
{
    if (mkfifo(pipe_.c_str(), 0600) != 0)
        throw std::runtime_error("cannot make the pipe " + pipe_.string());
    // Read and write: the pipe then never reports an end when a writer closes.
    fd_ = open(pipe_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    closes_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0 || closes_ < 0 || inotify_add_watch(closes_, pipe_.c_str(), IN_CLOSE_WRITE) < 0)
        throw std::runtime_error("cannot open the pipe " + pipe_.string());
    start_ = TClock::now();
    reader_ = std::thread([this] { Read(); });
}

TDiskAudioCapture::~TDiskAudioCapture()
{
    stopping_ = true;
    if (reader_.joinable())
        reader_.join();
    close(closes_);
    close(fd_);
    std::filesystem::remove(pipe_);
}

TRecording TDiskAudioCapture::Recording()
{
    stopping_ = true;
    if (reader_.joinable())
        reader_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    // Drops a frame that has not arrived in full: with 4-byte frames, 4098 bytes are cut to 4096.
    const std::size_t whole = timeline_.size() / FrameBytes * FrameBytes;
    return TRecording::FromPcm(timeline_.data(), whole);
}

std::vector<TDiskAudioCapture::TClock::time_point> TDiskAudioCapture::Onsets() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return onsets_;
}

void TDiskAudioCapture::Read()
{
    char bytes[1 << 16];
    for (;;) {
        // Read before draining, so that one more full pass follows once a stop is seen and bytes
        // already in the pipe are not lost.
        const bool last = stopping_;
        pollfd waiting[] = {{fd_, POLLIN, 0}, {closes_, POLLIN, 0}};
        poll(waiting, 2, last ? 0 : PollMilliseconds);
        // The bytes first: those of a device that just closed belong to it.
        // A device stays closed far longer than this loop takes to read.
        for (ssize_t count; (count = read(fd_, bytes, sizeof bytes)) > 0;)
            Take(bytes, static_cast<std::size_t>(count));
        if (read(closes_, bytes, sizeof bytes) > 0) {
            std::lock_guard<std::mutex> lock(mutex_);
            newOpen_ = true;
        }
        if (last)
            return;
    }
}

void TDiskAudioCapture::Take(const char* bytes, std::size_t count)
{
    const TClock::time_point now = TClock::now();
    std::lock_guard<std::mutex> lock(mutex_);
    if (newOpen_) {
        const auto since = std::chrono::duration<double>(now - start_).count();
        // Rounded down to a whole frame before it becomes bytes, or the channels would change
        // places after the padding.
        const auto at = static_cast<std::size_t>(since * OutputRate) * FrameBytes;
        // If the timeline already reaches past this moment, the new bytes simply follow; nothing
        // recorded is cut or overwritten.
        if (at > timeline_.size())
            timeline_.resize(at, 0);
        newOpen_ = false;
        sounding_ = false;
    }
    const bool sound = std::any_of(bytes, bytes + count, [](char byte) { return byte != 0; });
    if (sound && !sounding_)
        onsets_.push_back(now);
    sounding_ = sound;
    timeline_.insert(timeline_.end(), bytes, bytes + count);
}
