// The audio calls over SDL2's audio output and libsndfile. The device is
// opened by the first stream that plays, or held open ahead of the cues, and
// closed once none sounds and none is awaited: SDL runs its audio thread for
// as long as a device is open, paused or not. Each open takes the system's
// default output of that moment, so a speaker plugged in or pulled out is
// followed from the next open on.
#include "sound/BASS.h"
#include "sound/CueStream.h"
#include "sound/SoundOutput.h"

#include <SDL.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// 1024 frames at 44.1 kHz: a cue reaches the device within ~25 ms of its call.
constexpr int BufferFrames = 1024;
// Closing at once could drop what the device still holds of the last cue.
constexpr int SilentBuffersBeforeClose = 2;

struct TAudio {
    // A program that ends without BASS_Free must not end on a running thread.
    ~TAudio() { StopCloser(); }

    void StopCloser()
    {
        {
            std::lock_guard<std::mutex> lock(idleMutex);
            quitting = true;
        }
        idleChanged.notify_one();
        if (closer.joinable())
            closer.join();
    }

    // Held by every call and by the closer; never by the mixing callback.
    std::mutex mutex;
    bool initialized = false;
    int rate = 0;
    SDL_AudioDeviceID device = 0;
    TOutputFormat output;
    // Handles only grow, so one from a freed session never names a new stream.
    HSTREAM firstHandle = 1;
    // Mixed by the callback: changed only under the device's lock.
    std::vector<std::unique_ptr<TCueStream>> streams;
    // Cues are coming: silence does not close the device. Changed only under
    // the device's lock, like the streams.
    bool held = false;
    int silentBuffers = 0; // the callback's own

    // The callback tells the closer when everything has gone quiet.
    std::mutex idleMutex;
    std::condition_variable idleChanged;
    bool idle = false;
    bool quitting = false;
    std::thread closer;
};

TAudio audio;

// Locks the mixing callback out while the streams change.
class TDeviceLock {
public:
    TDeviceLock() : device_(audio.device)
    {
        if (device_ != 0)
            SDL_LockAudioDevice(device_);
    }
    ~TDeviceLock()
    {
        if (device_ != 0)
            SDL_UnlockAudioDevice(device_);
    }
    TDeviceLock(const TDeviceLock&) = delete;
    TDeviceLock& operator=(const TDeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

bool AnySounding()
{
    for (const auto& stream : audio.streams) {
        if (stream->Sounding())
            return true;
    }
    return false;
}

void Mix(void*, Uint8* out, int bytes)
{
    SDL_memset(out, 0, static_cast<std::size_t>(bytes)); // signed 16-bit silence
    for (const auto& stream : audio.streams)
        stream->MixInto(out, bytes);
    if (AnySounding() || audio.held) {
        audio.silentBuffers = 0;
        return;
    }
    if (++audio.silentBuffers != SilentBuffersBeforeClose)
        return;
    {
        std::lock_guard<std::mutex> lock(audio.idleMutex);
        audio.idle = true;
    }
    audio.idleChanged.notify_one();
}

bool OpenDevice()
{
    SDL_AudioSpec wanted{};
    wanted.freq = audio.rate;
    wanted.format = MixFormat;
    wanted.channels = MixChannels;
    wanted.samples = BufferFrames;
    wanted.callback = Mix;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware takes.
    audio.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (audio.device == 0)
        return false;
    audio.output = {obtained.freq, obtained.format, obtained.channels, obtained.samples};
    audio.silentBuffers = 0;
    return true;
}

void CloseDevice()
{
    if (audio.device == 0)
        return;
    SDL_CloseAudioDevice(audio.device);
    audio.device = 0;
}

void CloseWhenIdle()
{
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(audio.idleMutex);
            audio.idleChanged.wait(lock, [] { return audio.idle || audio.quitting; });
            if (audio.quitting)
                return;
            audio.idle = false;
        }
        std::lock_guard<std::mutex> lock(audio.mutex);
        bool needed = false;
        {
            TDeviceLock deviceLock;
            needed = AnySounding() || audio.held;
        }
        // A play or a hold that came in meanwhile keeps the device.
        if (!needed)
            CloseDevice();
    }
}

// A device that went away (a pulled USB speaker) makes way for the default.
void ForgetLostDevice()
{
    if (audio.device != 0 && SDL_GetAudioDeviceStatus(audio.device) == SDL_AUDIO_STOPPED)
        CloseDevice();
}

// Unpaused at once: until then SDL's new thread plays silence, a buffer at a time.
bool StartDevice()
{
    if (audio.device == 0 && !OpenDevice())
        return false;
    SDL_PauseAudioDevice(audio.device, 0);
    return true;
}

TCueStream* StreamOf(HSTREAM handle)
{
    if (!audio.initialized || handle < audio.firstHandle || handle - audio.firstHandle >= audio.streams.size())
        return nullptr;
    return audio.streams[handle - audio.firstHandle].get();
}

} // namespace

bool BASS_Init(int device, std::uint32_t freq, std::uint32_t, void*, const void*)
{
    std::lock_guard<std::mutex> lock(audio.mutex);
    if (audio.initialized)
        return true;
    if (device != DefaultOutputDevice)
        return false;
    // SDL would otherwise take SIGINT and SIGTERM away from the program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    // Opened now to learn at start-up, not at the first cue, whether there is
    // sound. The closer shuts it once it has gone quiet, so that closing (which
    // waits for SDL's thread) does not hold up the window.
    audio.rate = static_cast<int>(freq);
    if (!OpenDevice()) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    audio.idle = false;
    audio.quitting = false;
    audio.closer = std::thread(CloseWhenIdle);
    audio.initialized = true;
    SDL_PauseAudioDevice(audio.device, 0);
    return true;
}

HSTREAM BASS_StreamCreateFile(bool mem, const char* file, std::uint64_t offset, std::uint64_t length,
                              std::uint32_t)
{
    std::lock_guard<std::mutex> lock(audio.mutex);
    if (!audio.initialized || mem || offset != 0 || length != 0 || file == nullptr)
        return 0;
    std::unique_ptr<TCueStream> stream = TCueStream::Open(file, audio.rate);
    if (!stream)
        return 0;
    TDeviceLock deviceLock;
    audio.streams.push_back(std::move(stream));
    return audio.firstHandle + static_cast<HSTREAM>(audio.streams.size() - 1);
}

bool BASS_ChannelPlay(HSTREAM handle, bool restart)
{
    std::lock_guard<std::mutex> lock(audio.mutex);
    TCueStream* stream = StreamOf(handle);
    if (stream == nullptr)
        return false;
    ForgetLostDevice();
    {
        TDeviceLock deviceLock;
        if (restart || !stream->Sounding())
            stream->Restart();
    }
    return StartDevice();
}

bool HoldOutputOpen(bool hold)
{
    std::lock_guard<std::mutex> lock(audio.mutex);
    if (!audio.initialized)
        return false;
    ForgetLostDevice();
    {
        TDeviceLock deviceLock;
        audio.held = hold;
    }
    // Released, the callback counts its silent buffers and the closer ends it.
    return !hold || StartDevice();
}

bool BASS_Free()
{
    {
        std::lock_guard<std::mutex> lock(audio.mutex);
        if (!audio.initialized)
            return false;
        CloseDevice();
        audio.held = false;
        audio.firstHandle += static_cast<HSTREAM>(audio.streams.size());
        audio.streams.clear();
        audio.initialized = false;
    }
    audio.StopCloser();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return true;
}

TOutputFormat LastOutputFormat()
{
    std::lock_guard<std::mutex> lock(audio.mutex);
    return audio.output;
}

bool OutputOpen()
{
    std::lock_guard<std::mutex> lock(audio.mutex);
    return audio.device != 0;
}
