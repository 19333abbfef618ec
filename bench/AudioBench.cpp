// The sound layer's costs and delays, measured the way the program opens its
// cues (TSoundCues::Open from the current folder, so run it from the
// program's folder):
//   - the output's format and buffer, and what runs while no cue sounds,
//     idle and kept ready for the cues to come (CPU of the process, SDL
//     audio threads);
//   - tick -> first sample at the output for a cue after silence, when the
//     device has to be opened again: SDL's disk driver writes into a pipe
//     that a thread stamps as the bytes come;
//   - start-up and peak memory with an hour-long 3.mp3 against the shipped one.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <time.h>

#include "DiskAudioCapture.h"
#include "Files.h"
#include "Percentile.h"
#include "ProcessAudit.h"
#include "Processes.h"
#include "PulseServer.h"
#include "TestFiles.h"
#include "sound/SoundCues.h"
#include "sound/SoundOutput.h"

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

constexpr auto IdleSpell = 2s;
constexpr int LatencyRounds = 20;
constexpr double LatencyTargetMs = 30;
constexpr int StartRounds = 7;
constexpr int HourSeconds = 3600;

double Milliseconds(TClock::duration span)
{
    return std::chrono::duration<double, std::milli>(span).count();
}

double ProcessCpuSeconds()
{
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

bool OpenCues(TSoundCues& cues)
{
    bool failed = false;
    cues.Open(nullptr, [&failed](const std::string&) { failed = true; });
    return !failed;
}

// CPU milliseconds per second of the whole process over a spell without cues.
double CpuPerSecond()
{
    const double before = ProcessCpuSeconds();
    std::this_thread::sleep_for(IdleSpell);
    return (ProcessCpuSeconds() - before) * 1000.0 / std::chrono::duration<double>(IdleSpell).count();
}

// While no cue sounds: idle (the device closed), and kept ready for the cues
// to come (the device held open, as during the last seconds of a count, or a
// whole count in "always" mode).
void MeasureSilence(TSoundCues& cues)
{
    cues.Play(TCue::TickCue);
    PollUntil([] { return !OutputOpen(); }, 3s);
    const double idle = CpuPerSecond();
    std::printf("silent: %.3f ms CPU per second, %d SDL audio threads, device %s\n", idle, SdlAudioThreads(),
                OutputOpen() ? "open" : "closed");
    cues.KeepReady(true);
    const double ready = CpuPerSecond();
    std::printf("kept ready: %.3f ms CPU per second, %d SDL audio threads, device %s\n", ready, SdlAudioThreads(),
                OutputOpen() ? "open" : "closed");
    cues.KeepReady(false);
}

// Tick -> first sample written by the output, each cue after a closed spell.
std::vector<double> MeasureFirstSample(TSoundCues& cues, const TDiskAudioCapture& capture)
{
    std::vector<double> delays;
    for (int round = 0; round < LatencyRounds; ++round) {
        PollUntil([] { return !OutputOpen(); }, 3s);
        std::this_thread::sleep_for(100ms);
        const std::size_t heard = capture.Onsets().size();
        const TClock::time_point tick = TClock::now();
        cues.Play(TCue::TickCue);
        if (!PollUntil([&] { return capture.Onsets().size() > heard; }, 2s))
            continue;
        delays.push_back(Milliseconds(capture.Onsets()[heard] - tick));
    }
    return delays;
}

// What a cue after silence adds on a sound server, before SDL's first buffer:
// the Play call that opens the device again.
void MeasureServerReopen()
{
    if (!OnPath("pulseaudio")) {
        std::printf("pulseaudio: not installed, reopening on a sound server not measured\n");
        return;
    }
    TPulseServer server;
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    setenv("PULSE_SERVER", server.Address().c_str(), 1);
    TSoundCues cues;
    if (!OpenCues(cues)) {
        std::printf("pulseaudio: the device did not open\n");
        return;
    }
    std::vector<double> plays;
    for (int round = 0; round < LatencyRounds; ++round) {
        PollUntil([] { return !OutputOpen(); }, 3s);
        std::this_thread::sleep_for(100ms);
        const TClock::time_point tick = TClock::now();
        cues.Play(TCue::TickCue);
        plays.push_back(Milliseconds(TClock::now() - tick));
    }
    const TOutputFormat output = LastOutputFormat();
    cues.Close();
    unsetenv("PULSE_SERVER");
    std::printf("pulseaudio (a server of its own, null sink): Play opening the device again, %d cues: median "
                "%.1f ms, max %.1f ms; then SDL's first buffer of %.1f ms\n",
                LatencyRounds, Percentile(plays, 0.5), *std::max_element(plays.begin(), plays.end()),
                1000.0 * output.bufferFrames / output.rate);
}

struct TStartCost {
    double openMs;
    long peakGrowthKiB;
};

// TSoundCues::Open in the folder, then the end cue for a moment.
TStartCost MeasureStart(const std::filesystem::path& folder)
{
    TCurrentDirectory inFolder(folder);
    std::vector<double> opens;
    long growth = 0;
    for (int round = 0; round < StartRounds; ++round) {
        ResetPeakResident();
        const long before = StatusKiB("VmRSS");
        TSoundCues cues;
        const TClock::time_point start = TClock::now();
        OpenCues(cues);
        opens.push_back(Milliseconds(TClock::now() - start));
        cues.Play(TCue::EndCue);
        std::this_thread::sleep_for(300ms);
        growth = std::max(growth, StatusKiB("VmHWM") - before);
    }
    return {Percentile(opens, 0.5), growth};
}

} // namespace

int main()
{
    TTempFolder folder;
    // The silent spell and the start-up on the driver the other benches use;
    // the pipe's reader would count in the process's CPU.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        TSoundCues cues;
        if (!OpenCues(cues)) {
            std::fprintf(stderr, "audio bench: the audio device did not open\n");
            return EXIT_FAILURE;
        }
        const TOutputFormat output = LastOutputFormat();
        std::printf("audio: %d Hz, %d channels, %d-bit samples, buffer %d frames = %.1f ms\n", output.rate,
                    output.channels, output.format & 0xFF, output.bufferFrames,
                    1000.0 * output.bufferFrames / output.rate);
        MeasureSilence(cues);
    }

    // The shipped cues against the same with an hour-long end cue.
    const std::filesystem::path shipped = std::filesystem::current_path();
    const std::filesystem::path hour = folder / "hour";
    std::filesystem::create_directory(hour);
    for (const char* name : {"1.wav", "2.mp3"})
        std::filesystem::copy_file(shipped / name, hour / name);
    WriteLongMp3(hour / "3.mp3", {{700, 10000}}, {{1100, 10000}}, 8000, HourSeconds);
    const TStartCost shippedCost = MeasureStart(shipped);
    const TStartCost hourCost = MeasureStart(hour);
    std::printf("open cues, median of %d: shipped 3.mp3 %.2f ms, peak +%ld KiB; one-hour 3.mp3 (%.1f MB) %.2f ms, "
                "peak +%ld KiB\n",
                StartRounds, shippedCost.openMs, shippedCost.peakGrowthKiB,
                static_cast<double>(std::filesystem::file_size(hour / "3.mp3")) / 1e6, hourCost.openMs,
                hourCost.peakGrowthKiB);

    TDiskAudioCapture capture(folder / "output.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture.Path().c_str(), 1);
    std::vector<double> delays;
    {
        TSoundCues cues;
        OpenCues(cues);
        delays = MeasureFirstSample(cues, capture);
    }
    if (delays.empty()) {
        std::fprintf(stderr, "audio bench: no cue reached the output\n");
        return EXIT_FAILURE;
    }
    const double firstSample = Percentile(delays, 0.5);
    std::printf("tick -> first sample after silence (device opened again), SDL disk driver into a pipe, %zu cues: "
                "median %.1f ms, p90 %.1f ms, max %.1f ms (target <= %.0f ms)\n",
                delays.size(), firstSample, Percentile(delays, 0.9),
                *std::max_element(delays.begin(), delays.end()), LatencyTargetMs);
    MeasureServerReopen();
    std::printf("audio: first-sample=%.1fms open=%.2fms open-hour=%.2fms\n", firstSample, shippedCost.openMs,
                hourCost.openMs);
    return EXIT_SUCCESS;
}
