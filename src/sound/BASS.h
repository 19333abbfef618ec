#pragma once

#include <cstdint>

// The four audio calls the program was built around, each doing what the
// program relies on and nothing more. A stream handle is never 0; 0 is the
// answer to every failure.
using HSTREAM = std::uint32_t;

// The only device offered: the system's default output.
inline constexpr int DefaultOutputDevice = -1;

// Checks that the default output opens at freq; window and clsid are
// accepted and unused. False when no device can be opened, or for another
// device number. From then on the output is open only while a stream sounds
// or it is held, and each open takes the system's default output of that moment.
bool BASS_Init(int device, std::uint32_t freq, std::uint32_t flags, void* window, const void* clsid);

// Opens a WAV or MP3 file (told by its content) and checks that its first
// samples decode; the rest is decoded while it plays. Only files (mem false,
// offset and length 0) are served; flags are ignored.
HSTREAM BASS_StreamCreateFile(bool mem, const char* file, std::uint64_t offset, std::uint64_t length,
                              std::uint32_t flags);

// Starts the stream; with restart, a stream already sounding starts again from
// its beginning. Different streams mix. False, silently, when no output opens.
bool BASS_ChannelPlay(HSTREAM handle, bool restart);

// Stops everything, releases every stream and the device. Handles from before
// stay dead, even after the next BASS_Init.
bool BASS_Free();

// Ours, beside the four: held, the output opens now and stays open while
// nothing sounds, so that an output slow to wake (HDMI, Bluetooth) is awake
// when the next stream starts. Released, it closes once no stream sounds.
// False when the output does not open, or before BASS_Init.
bool HoldOutputOpen(bool hold);
