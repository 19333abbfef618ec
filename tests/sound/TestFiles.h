#pragma once

#include <filesystem>
#include <vector>

// One stretch of a test sound: a sine at a frequency, or silence at 0 Hz.
struct TToneSegment {
    double hertz;
    int milliseconds;
};

// Level of every fixture tone, as a fraction of full scale: two of them
// mixed stay clear of clipping.
inline constexpr double ToneLevel = 0.4;

// Writes a mono 16-bit 44.1 kHz WAV made of the segments in order.
void WriteToneWav(const std::filesystem::path& path, const std::vector<TToneSegment>& segments);

// Writes a long mono MP3 at the rate: the head's segments, then the filler's
// over and over until it lasts that many seconds. The filler is encoded once
// and repeated, so that an hour takes no longer to write than a few seconds.
void WriteLongMp3(const std::filesystem::path& path, const std::vector<TToneSegment>& head,
                  const std::vector<TToneSegment>& filler, int rate, int seconds);

// Empty, random or cut-off files, byte for byte.
void WriteBytes(const std::filesystem::path& path, const std::vector<char>& bytes);

// A committed sound file in assets/.
std::filesystem::path AssetPath(const char* name);
