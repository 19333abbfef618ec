#include <gtest/gtest.h>

#include <sndfile.h>

#include <vector>

#include "DiskAudioTest.h"
#include "TestFiles.h"

namespace {

struct TAsset {
    const char* name;
    int shortestMilliseconds;
    int longestMilliseconds;
};

constexpr TAsset CueAssetFiles[] = {
    {"1.wav", 50, 80},     // the tick, every second
    {"2.mp3", 150, 250},   // restarts every second in the last seconds
    {"3.mp3", 1000, 2000}, // the end, rings out
};

// About -1 dBFS: clear headroom above the loudest sample.
constexpr double LoudestPeak = 0.9;
// About -26 dBFS: quieter than that would be lost in a classroom.
constexpr double QuietestPeak = 0.05;

struct TDecoded {
    int container = 0;
    int rate = 0;
    std::vector<unsigned char> pcm; // as the output's stereo samples
};

// The whole file through the decoder the layer streams with.
TDecoded DecodeWhole(const std::string& path)
{
    TDecoded decoded;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr)
        return decoded;
    decoded.container = info.format & SF_FORMAT_TYPEMASK;
    decoded.rate = info.samplerate;
    std::vector<short> samples(static_cast<std::size_t>(info.channels));
    std::vector<unsigned char>& pcm = decoded.pcm;
    while (sf_readf_short(file, samples.data(), 1) == 1) {
        for (int channel = 0; channel < OutputChannels; ++channel) {
            const auto bits =
                static_cast<unsigned short>(samples[static_cast<std::size_t>(channel % info.channels)]);
            pcm.push_back(static_cast<unsigned char>(bits & 0xFF));
            pcm.push_back(static_cast<unsigned char>(bits >> 8));
        }
    }
    sf_close(file);
    return decoded;
}

} // namespace

using CueAssets = DiskAudioTest;

TEST_F(CueAssets, DecodeToTheirLengthBelowFullScale)
{
    ASSERT_TRUE(OpenDevice());
    for (const TAsset& asset : CueAssetFiles) {
        SCOPED_TRACE(asset.name);
        const std::string path = AssetPath(asset.name).string();
        EXPECT_NE(OpenStream(path), 0u);

        const TDecoded decoded = DecodeWhole(path);
        const bool mp3 = std::string(asset.name).find(".mp3") != std::string::npos;
        EXPECT_EQ(decoded.container, mp3 ? SF_FORMAT_MPEG : SF_FORMAT_WAV);
        ASSERT_EQ(decoded.rate, OutputRate);
        const TRecording sound = TRecording::FromPcm(decoded.pcm.data(), decoded.pcm.size());
        EXPECT_GE(sound.Milliseconds(), asset.shortestMilliseconds);
        EXPECT_LE(sound.Milliseconds(), asset.longestMilliseconds);
        EXPECT_LT(sound.Peak(), LoudestPeak);
        EXPECT_GT(sound.Peak(), QuietestPeak);
    }
}
