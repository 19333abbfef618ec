#include "DiskAudioTest.h"

#include <stdlib.h>

#include <chrono>
#include <thread>

#include "Processes.h"
#include "sound/SoundOutput.h"

namespace {

constexpr const char* DriverVariable = "SDL_AUDIODRIVER";
constexpr const char* OutputFileVariable = "SDL_DISKAUDIOFILE";
constexpr const char* OutputFileName = "output.raw";
// Far beyond the longest sound a test plays, even on a busy machine.
constexpr auto PlayOutTimeout = std::chrono::seconds(5);

} // namespace

void DiskAudioTest::SetUp()
{
    setenv(DriverVariable, "disk", 1);
    capture_.emplace(folder_ / OutputFileName);
    setenv(OutputFileVariable, capture_->Path().c_str(), 1);
}

void DiskAudioTest::TearDown()
{
    // Before the capture goes, so that no open device is still writing when the pipe is removed.
    BASS_Free();
    capture_.reset();
    unsetenv(DriverVariable);
    unsetenv(OutputFileVariable);
}

bool DiskAudioTest::OpenDevice()
{
    return BASS_Init(DefaultOutputDevice, OutputRate, 0, nullptr, nullptr);
}

HSTREAM DiskAudioTest::OpenStream(const std::filesystem::path& file)
{
    return BASS_StreamCreateFile(false, file.c_str(), 0, 0, 0);
}

void DiskAudioTest::UseMissingDriver()
{
    setenv(DriverVariable, "kelvo-no-such-driver", 1);
}

void DiskAudioTest::Wait(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool DiskAudioTest::PlayedOut()
{
    return PollUntil([] { return !OutputOpen(); }, PlayOutTimeout);
}

TRecording DiskAudioTest::Recorded()
{
    // Closes the writer first, as Recording() requires.
    BASS_Free();
    return capture_->Recording();
}
