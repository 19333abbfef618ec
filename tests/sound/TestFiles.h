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

// Empty, random or cut-off files, byte for byte.
void WriteBytes(const std::filesystem::path& path, const std::vector<char>& bytes);

// A committed sound file in assets/.
std::filesystem::path AssetPath(const char* name);
