#pragma once

#include <cstdint>

// What the output device was last opened with, for the tests and the bench.
struct TOutputFormat {
    int rate = 0;
    std::uint16_t format = 0; // an SDL_AudioFormat
    int channels = 0;
    int bufferFrames = 0;
};

// All zero until the first open.
TOutputFormat LastOutputFormat();

// The device is open only while a stream sounds (and for a few buffers after)
// or cues are awaited, so that nothing of ours runs while the timer is silent.
bool OutputOpen();
