// The audio latency budget: how many frames the mixer hands the device at a
// time, so how long a cue can wait before it is heard. The cues are opened
// the way the program opens them; the post-mix hook then sees every buffer
// the mixer fills. Also what the open device costs while no cue sounds.
// Run it from the program's folder, so the cues load as in the program.
#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <time.h>

#include "SoundCues.h"

namespace {

constexpr auto FirstMixTimeout = std::chrono::seconds(2);
constexpr auto IdleSpell = std::chrono::seconds(2);
constexpr double TargetFrames = 1024;

std::atomic<int> mixedBytes{0};

void RememberBufferSize(void*, Uint8*, int bytes)
{
    mixedBytes.store(bytes);
}

double ProcessCpuSeconds()
{
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

// CPU milliseconds per second of the whole process while this thread only
// sleeps: the mixer's own thread, mixing silence.
double IdleMixerLoad()
{
    const double before = ProcessCpuSeconds();
    std::this_thread::sleep_for(IdleSpell);
    return (ProcessCpuSeconds() - before) * 1000.0 / std::chrono::duration<double>(IdleSpell).count();
}

} // namespace

int main()
{
    TSoundCues cues;
    bool deviceFailed = false;
    cues.Open(nullptr, [&deviceFailed](const std::string&) { deviceFailed = true; });
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (deviceFailed || Mix_QuerySpec(&rate, &format, &channels) == 0) {
        std::fprintf(stderr, "audio bench: no audio device: %s\n", SDL_GetError());
        return EXIT_FAILURE;
    }
    Mix_SetPostMix(RememberBufferSize, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + FirstMixTimeout;
    while (mixedBytes.load() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Mix_SetPostMix(nullptr, nullptr);

    const int frameBytes = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8;
    const int frames = mixedBytes.load() / frameBytes;
    const double milliseconds = 1000.0 * frames / rate;
    std::printf("audio: driver %s, %d Hz, %d channels, %d-bit samples\n", SDL_GetCurrentAudioDriver(), rate,
                channels, static_cast<int>(SDL_AUDIO_BITSIZE(format)));
    std::printf("mixer buffer: %d frames = %.1f ms (target <= %.0f frames, %.1f ms)\n", frames, milliseconds,
                TargetFrames, 1000.0 * TargetFrames / rate);
    std::printf("idle mixer: %.2f ms CPU per second with no cue sounding\n", IdleMixerLoad());
    std::printf("audio: buffer=%dframes latency=%.1fms\n", frames, milliseconds);
    return frames > 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
