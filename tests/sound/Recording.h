#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <vector>

// The output BASS_Init asks SDL for; the disk driver grants it unchanged
// (AudioOutput.OpensTheDefaultDeviceInTheAskedFormat holds it to that).
inline constexpr int OutputRate = 44100;
inline constexpr int OutputChannels = 2;
inline constexpr double FullScale = 32768.0;
inline constexpr double Pi = 3.14159265358979323846;
// 10 ms: every fixture tone is a multiple of 100 Hz, so it fills whole cycles
// and does not leak into the measurement of another.
inline constexpr int WindowMilliseconds = 10;

// Signed 16-bit interleaved stereo, as the mixer produces it, folded to mono
// in fractions of full scale, with a tone analysis over 10 ms windows.
class TRecording {
public:
    // What SDL's disk driver wrote.
    static TRecording Load(const std::filesystem::path& rawFile);
    static TRecording FromPcm(const unsigned char* bytes, std::size_t count);

    int Milliseconds() const;
    // The highest sample of either channel.
    double Peak() const { return peak_; }

    // How long anything louder than a whisper sounds.
    int MillisecondsSounding() const;

    // How long all the given tones sound at once, each at least at half the
    // fixture level.
    int MillisecondsHeard(const std::vector<double>& hertz) const;

    // The tones among the candidates in the order they sound: one entry per
    // stretch in which that tone is the loudest and at least at half level.
    std::vector<double> TonesInTurn(const std::vector<double>& candidates) const;

    // When each stretch of the tone at or above the level begins.
    std::vector<int> OnsetsMilliseconds(double hertz, double level) const;

private:
    TRecording(std::vector<double> mono, double peak) : mono_(std::move(mono)), peak_(peak) {}

    std::size_t WindowCount() const;
    int MillisecondsWhere(const std::function<bool(std::size_t window)>& holds) const;
    // The amplitude of a sine at that frequency within the window.
    double ToneAmplitude(std::size_t window, double hertz) const;
    bool Heard(std::size_t window, double hertz) const;

    std::vector<double> mono_;
    double peak_;
};
