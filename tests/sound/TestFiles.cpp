/*
 * Builds sound files whose tones and lengths are known exactly. ToneSamples renders segments to
 * 16-bit mono, and both writers start from it: WriteToneWav puts a hand-made 44-byte header before
 * the samples, while WriteLongMp3 has libsndfile encode two short pieces and joins their bytes.
 * Joining works because an MP3 is a run of frames that each carry their own header. WriteBytes
 * goes round all this for files that are meant to be unreadable.
 */
#include "TestFiles.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "Files.h"
#include "Recording.h"

namespace {

// Shifting makes the result independent of the machine's byte order: 44100 is 0xAC44 and goes out
// in four bytes as 44 AC 00 00.
void PutLittleEndian(std::ofstream& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::vector<std::int16_t> ToneSamples(const std::vector<TToneSegment>& segments, int rate)
{
    std::vector<std::int16_t> samples;
    for (const TToneSegment& segment : segments) {
        // 80 ms at 44100 give 3528 samples. The product is formed in int before the division,
        // which limits a segment to about 48 seconds at that rate.
        const int count = rate * segment.milliseconds / 1000;
        for (int i = 0; i < count; ++i) {
            // i starts again at 0, so each segment begins at a zero crossing, and 0 Hz gives plain
            // silence. The highest sample is 0.4 * 32768, about 13107, well within 16 bits.
            const double value = ToneLevel * std::sin(2 * Pi * segment.hertz * i / rate);
            samples.push_back(static_cast<std::int16_t>(std::lround(value * FullScale)));
        }
    }
    return samples;
}

// The encoder's bytes for the segments, its Xing/Info frame turned into a
// plain silent frame: that frame holds the length of this piece alone, and a
// decoder would stop there.
std::string Mp3Piece(const std::filesystem::path& scratch, const std::vector<TToneSegment>& segments, int rate)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE* file = sf_open(scratch.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        throw std::runtime_error(std::string("cannot encode MP3: ") + sf_strerror(nullptr));
    const std::vector<std::int16_t> samples = ToneSamples(segments, rate);
    sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    // Closing writes out what the encoder still holds, so the file is read only after this.
    sf_close(file);
    std::string bytes = FileBytes(scratch);
    std::filesystem::remove(scratch);
    constexpr std::size_t firstFrameHeader = 64;
    for (const char* tag : {"Xing", "Info"}) {
        const std::size_t at = bytes.find(tag);
        // A missing tag gives npos, which fails this test too. The limit spares the same four
        // letters where they turn up by chance in later audio data.
        if (at < firstFrameHeader)
            std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), 4, '\0');
    }
    return bytes;
}

} // namespace

void WriteToneWav(const std::filesystem::path& path, const std::vector<TToneSegment>& segments)
{
    const std::vector<std::int16_t> samples = ToneSamples(segments, OutputRate);

    constexpr std::uint32_t bytesPerSample = sizeof(std::int16_t);
    constexpr std::uint32_t formatBytes = 16;
    constexpr std::uint32_t headerBytesAfterSize = 4 + (8 + formatBytes) + 8; // "WAVE", fmt chunk, data header
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * bytesPerSample);
    std::ofstream out(path, std::ios::binary);
    out << "RIFF";
    // The size counts what follows this field: an 80 ms tone has 7056 bytes of samples and 36 of
    // remaining header, so 7092 is written.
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

void WriteLongMp3(const std::filesystem::path& path, const std::vector<TToneSegment>& head,
                  const std::vector<TToneSegment>& filler, int rate, int seconds)
{
    // Both pieces use this one name in turn, which works because Mp3Piece deletes the file before
    // it returns.
    const std::filesystem::path scratch = path.string() + ".piece";
    const std::string fillerBytes = Mp3Piece(scratch, filler, rate);
    int fillerMilliseconds = 0;
    for (const TToneSegment& segment : filler)
        fillerMilliseconds += segment.milliseconds;
    std::ofstream out(path, std::ios::binary);
    out << Mp3Piece(scratch, head, rate);
    // Only the filler is counted, and the head comes on top: an hour of 10-second filler is
    // 3600000 / 10000 = 360 copies. The filler must have a length above zero, as it is the
    // divisor.
    for (int copies = seconds * 1000 / fillerMilliseconds; copies > 0; --copies)
        out << fillerBytes;
}

void WriteBytes(const std::filesystem::path& path, const std::vector<char>& bytes)
{
    // Opening already creates or empties the file, so an empty vector leaves a file of zero bytes.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::filesystem::path AssetPath(const char* name)
{
    return std::filesystem::path(KELVO_ASSETS_DIR) / name;
}
