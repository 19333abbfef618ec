#include "TestFiles.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "Recording.h"

namespace {

void PutLittleEndian(std::ofstream& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

void WriteToneWav(const std::filesystem::path& path, const std::vector<TToneSegment>& segments)
{
    std::vector<std::int16_t> samples;
    for (const TToneSegment& segment : segments) {
        const int count = OutputRate * segment.milliseconds / 1000;
        for (int i = 0; i < count; ++i) {
            const double value = ToneLevel * std::sin(2 * Pi * segment.hertz * i / OutputRate);
            samples.push_back(static_cast<std::int16_t>(std::lround(value * FullScale)));
        }
    }

    constexpr std::uint32_t bytesPerSample = sizeof(std::int16_t);
    constexpr std::uint32_t formatBytes = 16;
    constexpr std::uint32_t headerBytesAfterSize = 4 + (8 + formatBytes) + 8; // "WAVE", fmt chunk, data header
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * bytesPerSample);
    std::ofstream out(path, std::ios::binary);
    out << "RIFF";
    PutLittleEndian(out, headerBytesAfterSize + dataBytes, 4);
    out << "WAVEfmt ";
    PutLittleEndian(out, formatBytes, 4);
    PutLittleEndian(out, 1, 2); // integer PCM
    PutLittleEndian(out, 1, 2); // mono
    PutLittleEndian(out, OutputRate, 4);
    PutLittleEndian(out, OutputRate * bytesPerSample, 4); // bytes per second
    PutLittleEndian(out, bytesPerSample, 2);              // bytes per frame
    PutLittleEndian(out, 8 * bytesPerSample, 2);          // bits per sample
    out << "data";
    PutLittleEndian(out, dataBytes, 4);
    for (std::int16_t sample : samples)
        PutLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
}

void WriteBytes(const std::filesystem::path& path, const std::vector<char>& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::filesystem::path AssetPath(const char* name)
{
    return std::filesystem::path(KELVO_ASSETS_DIR) / name;
}
