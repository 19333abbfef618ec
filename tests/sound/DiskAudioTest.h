#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "DiskAudioCapture.h"
#include "Files.h"
#include "Recording.h"
#include "sound/BASS.h"

// Sends SDL's output to a pipe in a temp folder instead of a sound card, so
// a test hears what the mixer really played.
class DiskAudioTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the device the way the program does.
    static bool OpenDevice();
    static HSTREAM OpenStream(const std::filesystem::path& file);
    // Makes the next device open fail the way a machine without sound does.
    static void UseMissingDriver();
    // Lets the mixer play on in real time.
    static void Wait(int milliseconds);
    // Whether the output closed within a few seconds, which it does once
    // nothing sounds any more: what was played is then all recorded.
    static bool PlayedOut();
    // Frees the device, which completes the output, and reads it.
    TRecording Recorded();

    TTempFolder folder_;
    std::optional<TDiskAudioCapture> capture_;
};
