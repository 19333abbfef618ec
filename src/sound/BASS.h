#pragma once

#include <cstdint>

// The four audio calls the program was built around, each doing what the
// program relies on and nothing more. A stream handle is never 0; 0 is the
// answer to every failure.
using HSTREAM = std::uint32_t;

// The only device offered: the system's default output.
inline constexpr int DefaultOutputDevice = -1;

// Opens the device at freq; window and clsid are accepted and unused. False
// when no device can be opened, or for another device number.
bool BASS_Init(int device, std::uint32_t freq, std::uint32_t flags, void* window, const void* clsid);

// Decodes a whole WAV or MP3 file into memory. Only files (mem false, offset
// and length 0) are served; flags are ignored.
HSTREAM BASS_StreamCreateFile(bool mem, const char* file, std::uint64_t offset, std::uint64_t length,
                              std::uint32_t flags);

// Starts the stream; with restart, a stream already sounding starts again from
// its beginning. Different streams mix.
bool BASS_ChannelPlay(HSTREAM handle, bool restart);

// Stops everything, releases every stream and the device. Handles from before
// stay dead, even after the next BASS_Init.
bool BASS_Free();
