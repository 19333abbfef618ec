#include <gtest/gtest.h>

#include <SDL_mixer.h>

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

} // namespace

using CueAssets = DiskAudioTest;

TEST_F(CueAssets, DecodeToTheirLengthBelowFullScale)
{
    ASSERT_TRUE(OpenDevice());
    EXPECT_TRUE(Mix_HasChunkDecoder("MP3"));
    for (const TAsset& asset : CueAssetFiles) {
        SCOPED_TRACE(asset.name);
        const std::string path = AssetPath(asset.name).string();
        EXPECT_NE(OpenStream(path), 0u);

        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        const TRecording sound = TRecording::FromPcm(chunk->abuf, chunk->alen);
        Mix_FreeChunk(chunk);
        EXPECT_GE(sound.Milliseconds(), asset.shortestMilliseconds);
        EXPECT_LE(sound.Milliseconds(), asset.longestMilliseconds);
        EXPECT_LT(sound.Peak(), LoudestPeak);
        EXPECT_GT(sound.Peak(), QuietestPeak);
    }
}
