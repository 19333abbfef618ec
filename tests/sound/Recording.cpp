/*
 * Turns raw PCM into one mono signal and answers questions about it window by window. Load and
 * FromPcm build the object, and nothing changes it afterwards. The analysis walks the whole
 * windows in order and leaves out a shorter tail, which only Milliseconds and Peak still count. A
 * tone is measured by its amplitude within a window, and neighbouring windows that pass the
 * threshold form a stretch.
 */
#include "Recording.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Files.h"
#include "TestFiles.h"

namespace {

// 44100 * 10 / 1000 = 441 frames, with no remainder, so window times do not drift.
constexpr std::size_t WindowFrames = OutputRate * WindowMilliseconds / 1000;
// About -40 dBFS: quieter than any cue, louder than a fade's last samples.
constexpr double Whisper = 0.01;

} // namespace

TRecording TRecording::Load(const std::filesystem::path& rawFile)
{
    const std::string bytes = FileBytes(rawFile);
    return FromPcm(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

TRecording TRecording::FromPcm(const unsigned char* bytes, std::size_t count)
{
    constexpr std::size_t sampleBytes = sizeof(std::int16_t);
    constexpr std::size_t frameBytes = OutputChannels * sampleBytes;
    std::vector<double> mono;
    double peak = 0;
    // An incomplete last frame is dropped: with 4 bytes to a frame, 10 bytes give two frames.
    for (std::size_t frame = 0; frame + frameBytes <= count; frame += frameBytes) {
        double sum = 0;
        for (std::size_t at = frame; at < frame + frameBytes; at += sampleBytes) {
            // The low byte comes first. Going through the unsigned type keeps the bit pattern, so
            // the bytes 00 80 become -32768, which is -1.0 of full scale.
            const auto bits = static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
            const double sample = static_cast<std::int16_t>(bits) / FullScale;
            // Taken before the channels are averaged, since the average would halve a peak on one
            // side and cancel opposite ones.
            peak = std::max(peak, std::abs(sample));
            sum += sample;
        }
        mono.push_back(sum / OutputChannels);
    }
    return TRecording(std::move(mono), peak);
}

int TRecording::Milliseconds() const
{
    return static_cast<int>(mono_.size() * 1000 / OutputRate);
}

int TRecording::MillisecondsSounding() const
{
    return MillisecondsWhere([this](std::size_t window) {
        const auto begin = mono_.begin() + static_cast<std::ptrdiff_t>(window * WindowFrames);
        return std::any_of(begin, begin + WindowFrames, [](double sample) { return std::abs(sample) > Whisper; });
    });
}

int TRecording::MillisecondsHeard(const std::vector<double>& hertz) const
{
    return MillisecondsWhere([&](std::size_t window) {
        // An empty list holds in every window and so yields the length of all whole windows.
        return std::all_of(hertz.begin(), hertz.end(), [&](double tone) { return Heard(window, tone); });
    });
}

std::vector<double> TRecording::TonesInTurn(const std::vector<double>& candidates) const
{
    std::vector<double> tones;
    bool inStretch = false;
    for (std::size_t window = 0; window < WindowCount(); ++window) {
        const auto loudest = std::max_element(candidates.begin(), candidates.end(), [&](double a, double b) {
            return ToneAmplitude(window, a) < ToneAmplitude(window, b);
        });
        // With no candidates max_element returns end, which must not be dereferenced.
        const bool heard = loudest != candidates.end() && Heard(window, *loudest);
        // A new entry needs a gap or a change of tone: windows of 500, 500, quiet, 500, 900 give
        // 500, 500, 900. Being in a stretch implies an earlier entry, so back() has something to
        // return.
        if (heard && (!inStretch || tones.back() != *loudest))
            tones.push_back(*loudest);
        inStretch = heard;
    }
    return tones;
}

std::vector<int> TRecording::OnsetsMilliseconds(double hertz, double level) const
{
    std::vector<int> onsets;
    bool inStretch = false;
    for (std::size_t window = 0; window < WindowCount(); ++window) {
        const bool sounding = ToneAmplitude(window, hertz) >= level;
        // An onset is the start of its window, so it is exact to 10 ms: window 15 gives 150.
        if (sounding && !inStretch)
            onsets.push_back(static_cast<int>(window) * WindowMilliseconds);
        inStretch = sounding;
    }
    return onsets;
}

std::size_t TRecording::WindowCount() const
{
    return mono_.size() / WindowFrames;
}

int TRecording::MillisecondsWhere(const std::function<bool(std::size_t window)>& holds) const
{
    int milliseconds = 0;
    for (std::size_t window = 0; window < WindowCount(); ++window) {
        if (holds(window))
            milliseconds += WindowMilliseconds;
    }
    return milliseconds;
}

double TRecording::ToneAmplitude(std::size_t window, double hertz) const
{
    // Goertzel: the power of one DFT bin without computing the others.
    const double coefficient = 2 * std::cos(2 * Pi * hertz / OutputRate);
    double previous = 0;
    double beforePrevious = 0;
    for (std::size_t i = window * WindowFrames; i < (window + 1) * WindowFrames; ++i) {
        const double current = mono_[i] + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    const double power =
        previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
    // A sine of amplitude A over whole cycles has the power (A * 441 / 2) squared, hence the
    // factor 2 / 441. Rounding can leave a silent window's power just below zero, where the root
    // would be NaN.
    return 2 * std::sqrt(std::max(power, 0.0)) / WindowFrames;
}

bool TRecording::Heard(std::size_t window, double hertz) const
{
    // The threshold is 0.2, so a window at a tone's edge still counts when the tone fills about
    // half of it.
    return ToneAmplitude(window, hertz) >= ToneLevel / 2;
}
