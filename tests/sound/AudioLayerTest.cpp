/*
 * Plays generated tones through the BASS calls and judges them by what the output recorded. Most
 * tests write tone files into the fixture's folder, open the device, open streams, play them, wait
 * for PlayedOut and only then measure the recording. Others watch the device itself: whether it is
 * open, how many SDL audio threads run, and what a free or a hold leaves behind. The fixture names
 * are aliases of one class and serve to group the tests. The permission test stands apart, as it
 * does its work in a forked child and reports through the exit code.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "DiskAudioTest.h"
#include "Files.h"
#include "ProcessAudit.h"
#include "Processes.h"
#include "TestFiles.h"
#include "sound/SoundOutput.h"

namespace {

// Short marks at both ends of a long silence: where a restart lands shows in
// which marks sound.
constexpr double StartMark = 600;
constexpr double EndMark = 1200;
// Each segment is a frequency and its milliseconds, 0 being silence. The silence runs from 40 to
// 400 ms, so a second play at about 100 ms falls between the marks.
const std::vector<TToneSegment> MarkedSound = {{StartMark, 40}, {0, 360}, {EndMark, 40}};

// Well before the end mark even on a busy machine.
constexpr int SecondPlayAfter = 100;

// At 44100 frames a second this is about 23 ms.
constexpr int BufferFramesAtMost = 1024;

// More streams than the 8 channels a mixer usually starts with.
constexpr int ManyStreams = 9;

} // namespace

using AudioOutput = DiskAudioTest;

TEST_F(AudioOutput, OpensTheDefaultDeviceInTheAskedFormat)
{
    ASSERT_TRUE(OpenDevice());
    const TOutputFormat output = LastOutputFormat();
    EXPECT_EQ(output.rate, OutputRate);
    EXPECT_EQ(output.format, AUDIO_S16SYS);
    EXPECT_EQ(output.channels, OutputChannels);

    // The mixer fills one device buffer a call: its size bounds how late a cue sounds.
    const int bufferFrames = output.bufferFrames;
    EXPECT_GT(bufferFrames, 0);
    EXPECT_LE(bufferFrames, BufferFramesAtMost);
    RecordProperty("BufferFrames", bufferFrames);
}

TEST_F(AudioOutput, LeavesInterruptAndTerminateToTheProgram)
{
    const int signals[] = {SIGINT, SIGTERM};
    // SDL puts its own handlers only where the default action is in place, so the default has to
    // be set first for the test to show anything.
    for (int number : signals)
        std::signal(number, SIG_DFL);
    ASSERT_TRUE(OpenDevice());
    for (int number : signals) {
        struct sigaction action {};
        // With a null new action this only asks for the current one.
        sigaction(number, nullptr, &action);
        EXPECT_TRUE(action.sa_handler == SIG_DFL) << "signal " << number;
    }
}

TEST_F(AudioOutput, PlaysAStreamAtItsPitchAndLevel)
{
    WriteToneWav(folder_ / "tone.wav", {{1000, 200}});
    ASSERT_TRUE(OpenDevice());
    const HSTREAM stream = OpenStream(folder_ / "tone.wav");
    ASSERT_NE(stream, 0u);
    EXPECT_TRUE(BASS_ChannelPlay(stream, true));
    ASSERT_TRUE(PlayedOut());

    const TRecording output = Recorded();
    // The length shows that the rate is right and nothing is cut; the peak below shows that the
    // mixer does not scale the samples.
    EXPECT_NEAR(output.MillisecondsHeard({1000}), 200, 20);
    EXPECT_NEAR(output.Peak(), ToneLevel, 0.01);
}

TEST_F(AudioOutput, DifferentStreamsSoundTogether)
{
    WriteToneWav(folder_ / "low.wav", {{600, 200}});
    WriteToneWav(folder_ / "high.wav", {{1000, 200}});
    ASSERT_TRUE(OpenDevice());
    const HSTREAM low = OpenStream(folder_ / "low.wav");
    const HSTREAM high = OpenStream(folder_ / "high.wav");
    ASSERT_NE(low, 0u);
    ASSERT_NE(high, 0u);
    BASS_ChannelPlay(low, true);
    BASS_ChannelPlay(high, true);
    ASSERT_TRUE(PlayedOut());

    // The two plays start a moment apart, so 30 of the 200 ms are allowed for the part where only
    // one tone sounds.
    EXPECT_GE(Recorded().MillisecondsHeard({600, 1000}), 170);
}

TEST_F(AudioOutput, StreamsBeyondTheMixersDefaultChannelsPlay)
{
    WriteToneWav(folder_ / "tone.wav", {{1000, 100}});
    ASSERT_TRUE(OpenDevice());
    HSTREAM last = 0;
    // The earlier handles are dropped but not closed, so eight streams are still open when the
    // ninth is played.
    for (int stream = 0; stream < ManyStreams; ++stream)
        last = OpenStream(folder_ / "tone.wav");
    ASSERT_NE(last, 0u);
    EXPECT_TRUE(BASS_ChannelPlay(last, true));
    ASSERT_TRUE(PlayedOut());

    EXPECT_EQ(Recorded().TonesInTurn({1000}), std::vector<double>{1000});
}

// The argument for the second play, and the marks that must then be heard in order.
struct TReplayCase {
    bool restart;
    std::vector<double> heard;
};

void PrintTo(const TReplayCase& replay, std::ostream* out)
{
    *out << (replay.restart ? "restart" : "no restart");
}

class AudioReplay : public DiskAudioTest, public ::testing::WithParamInterface<TReplayCase> {};

TEST_P(AudioReplay, SecondPlayWhileSounding)
{
    WriteToneWav(folder_ / "marks.wav", MarkedSound);
    ASSERT_TRUE(OpenDevice());
    const HSTREAM stream = OpenStream(folder_ / "marks.wav");
    ASSERT_NE(stream, 0u);
    BASS_ChannelPlay(stream, true);
    Wait(SecondPlayAfter);
    // The call succeeds in both cases; only the recording tells a restart from a sound that was
    // left to go on.
    EXPECT_TRUE(BASS_ChannelPlay(stream, GetParam().restart));
    ASSERT_TRUE(PlayedOut());

    EXPECT_EQ(Recorded().TonesInTurn({StartMark, EndMark}), GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioReplay,
                         ::testing::Values(
                             // Cut and started over: one copy from the second start on, so one end mark.
                             TReplayCase{true, {StartMark, StartMark, EndMark}},
                             TReplayCase{false, {StartMark, EndMark}}),
                         [](const ::testing::TestParamInfo<TReplayCase>& replay) {
                             // Test names may not hold blanks, so the words PrintTo writes cannot
                             // serve here.
                             return std::string(replay.param.restart ? "RestartCutsAndStartsOver"
                                                                     : "WithoutRestartPlaysOn");
                         });

using AudioFiles = DiskAudioTest;

TEST_F(AudioFiles, UnusableFilesGiveNoStreamAndStaySilent)
{
    // The fixed seed gives the same noise in each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<char> noise(4096);
    for (char& byte : noise)
        byte = static_cast<char>(random());
    // The asset must hold at least 512 bytes for the cut below.
    const std::string mp3 = FileBytes(AssetPath("2.mp3"));
    // The encoder's header frame and part of one audio frame.
    const std::vector<char> cutMp3(mp3.begin(), mp3.begin() + 512);
    WriteBytes(folder_ / "empty.mp3", {});
    WriteBytes(folder_ / "noise.mp3", noise);
    WriteBytes(folder_ / "cut.mp3", cutMp3);
    // A file with a header but no sound in it.
    WriteToneWav(folder_ / "no-samples.wav", {});

    ASSERT_TRUE(OpenDevice());
    // A folder whose name looks like a sound file: it exists, but cannot be read as one.
    std::filesystem::create_directory(folder_ / "folder.wav");
    for (const char* name : {"missing.wav", "empty.mp3", "noise.mp3", "cut.mp3", "no-samples.wav", "folder.wav"}) {
        SCOPED_TRACE(name);
        const HSTREAM stream = OpenStream(folder_ / name);
        EXPECT_EQ(stream, 0u);
        // The stream is 0 here, and playing that must fail without setting anything off.
        EXPECT_FALSE(BASS_ChannelPlay(stream, true));
    }
    // Whatever those calls set sounding has played out once the output closes.
    ASSERT_TRUE(PlayedOut());
    // Exactly zero, because even one faint sample would mean that something was played.
    EXPECT_EQ(Recorded().Peak(), 0.0);
}

// Run in a child that drops to nobody before SDL starts: root reads any file.
// No fixture threads yet, so the fork is safe.
TEST(AudioFilePermissions, AFileTheUserMayNotReadGivesNoStream)
{
    TTempFolder folder;
    WriteToneWav(folder / "readable.wav", {{1000, 100}});
    WriteToneWav(folder / "unreadable.wav", {{1000, 100}});
    // The child must be able to pass through the folder. Without this neither file would open, and
    // the refusal would prove nothing about the file's own permissions.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    std::filesystem::permissions(folder / "readable.wav", std::filesystem::perms::others_read,
                                 std::filesystem::perm_options::add);
    // Replaces the permissions instead of adding to them, so no read bit is left for anyone.
    std::filesystem::permissions(folder / "unreadable.wav", std::filesystem::perms::owner_write);
    constexpr uid_t Nobody = 65534;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, since after giving up the user id the process may no longer change
        // its group. A run without the right to do either ends with 10.
        if (setgid(Nobody) != 0 || setuid(Nobody) != 0)
            _exit(10);
        // The dummy driver lets the child open the layer without any sound hardware.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!BASS_Init(DefaultOutputDevice, OutputRate, 0, nullptr, nullptr))
            _exit(11);
        const bool readableOpens = BASS_StreamCreateFile(false, (folder / "readable.wav").c_str(), 0, 0, 0) != 0;
        const bool unreadableOpens =
            BASS_StreamCreateFile(false, (folder / "unreadable.wav").c_str(), 0, 0, 0) != 0;
        BASS_Free();
        // The sum keeps the outcomes apart: 1 means the readable file was refused, 2 that the
        // unreadable one opened, 3 both. The set-up failures 10 and 11 lie outside that range.
        // _exit skips the exit handlers and buffered output the child inherited from the test
        // program.
        _exit((readableOpens ? 0 : 1) + (unreadableOpens ? 2 : 0));
    }
    // The time limit keeps a child that hangs from hanging the whole run.
    const std::optional<int> status = WaitForExit(child, std::chrono::seconds(10));
    ASSERT_TRUE(status.has_value());
    // False if a signal ended the child, in which case there is no exit code to read.
    ASSERT_TRUE(WIFEXITED(*status));
    // 0: the readable file opened and the other did not.
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

TEST_F(AudioFiles, OnlyWholeFilesOnTheDefaultDeviceAreServed)
{
    WriteToneWav(folder_ / "tone.wav", {{1000, 100}});
    const std::string tone = (folder_ / "tone.wav").string();
    const int firstNamedDevice = 1;
    // Refused before anything is open, and the refusal must not spoil the OpenDevice that follows.
    EXPECT_FALSE(BASS_Init(firstNamedDevice, OutputRate, 0, nullptr, nullptr));
    ASSERT_TRUE(OpenDevice());
    // Each of these calls departs from the plain one in a single argument: from memory, from an
    // offset, with a length, without a name.
    EXPECT_EQ(BASS_StreamCreateFile(true, tone.c_str(), 0, 0, 0), 0u);
    EXPECT_EQ(BASS_StreamCreateFile(false, tone.c_str(), 44, 0, 0), 0u);
    EXPECT_EQ(BASS_StreamCreateFile(false, tone.c_str(), 0, 100, 0), 0u);
    EXPECT_EQ(BASS_StreamCreateFile(false, nullptr, 0, 0, 0), 0u);
    // The same file with plain arguments opens, so the refusals above were due to the arguments
    // and not to the file.
    EXPECT_NE(BASS_StreamCreateFile(false, tone.c_str(), 0, 0, 0), 0u);
}

using AudioLifetime = DiskAudioTest;

TEST_F(AudioLifetime, CallsAfterFreeDoNothingAndInitWorksAgain)
{
    WriteToneWav(folder_ / "tone.wav", {{1000, 100}});
    ASSERT_TRUE(OpenDevice());
    EXPECT_TRUE(OpenDevice()); // still the one device, which one Free closes
    const HSTREAM old = OpenStream(folder_ / "tone.wav");
    ASSERT_NE(old, 0u);
    EXPECT_TRUE(BASS_Free());
    // The free must also shut down SDL's audio, not just close the streams.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_FALSE(BASS_ChannelPlay(old, true));
    // A second free finds nothing open and says so.
    EXPECT_FALSE(BASS_Free());
    EXPECT_EQ(OpenStream(folder_ / "tone.wav"), 0u);

    ASSERT_TRUE(OpenDevice());
    const HSTREAM fresh = OpenStream(folder_ / "tone.wav");
    ASSERT_NE(fresh, 0u);
    // A handle from the freed session must not reach the new stream.
    EXPECT_FALSE(BASS_ChannelPlay(old, true));
    // Lets anything the old handle might have started finish first. It would then show as a tone
    // of its own, and the list below would hold two.
    ASSERT_TRUE(PlayedOut());
    EXPECT_TRUE(BASS_ChannelPlay(fresh, true));
    ASSERT_TRUE(PlayedOut());
    EXPECT_EQ(Recorded().TonesInTurn({1000}), std::vector<double>{1000});
}

TEST_F(AudioLifetime, MissingDeviceFailsInitAndEveryStream)
{
    WriteToneWav(folder_ / "tone.wav", {{1000, 100}});
    // Has to come before OpenDevice, which is when the driver is looked for.
    UseMissingDriver();
    EXPECT_FALSE(OpenDevice());
    // A failed start must not leave SDL's audio running behind it.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(OpenStream(folder_ / "tone.wav"), 0u);
    EXPECT_FALSE(BASS_Free());
}

using AudioSilence = DiskAudioTest;

TEST_F(AudioSilence, NoAudioThreadRunsWhileNoStreamSounds)
{
    WriteToneWav(folder_ / "tone.wav", {{1000, 100}});
    ASSERT_TRUE(OpenDevice());
    const HSTREAM stream = OpenStream(folder_ / "tone.wav");
    ASSERT_NE(stream, 0u);
    // The start-up check closes as soon as it has played out its silence.
    EXPECT_TRUE(PollUntil([] { return !OutputOpen() && SdlAudioThreads() == 0; }, std::chrono::seconds(2)));

    ASSERT_TRUE(BASS_ChannelPlay(stream, true));
    // Asked without polling: the output has to be open by the time the play call returns.
    EXPECT_TRUE(OutputOpen());
    // The thread names itself once it runs.
    EXPECT_TRUE(PollUntil([] { return SdlAudioThreads() == 1; }, std::chrono::seconds(1)));
    EXPECT_TRUE(PollUntil([] { return !OutputOpen() && SdlAudioThreads() == 0; }, std::chrono::seconds(2)));
}

TEST_F(AudioSilence, ACueAfterSilenceSoundsAtItsTime)
{
    WriteToneWav(folder_ / "tone.wav", {{1000, 100}});
    ASSERT_TRUE(OpenDevice());
    const HSTREAM stream = OpenStream(folder_ / "tone.wav");
    ASSERT_NE(stream, 0u);
    // Taken right before the call, as is the second time, so that their difference can be compared
    // with the distance between the tones.
    const auto first = std::chrono::steady_clock::now();
    ASSERT_TRUE(BASS_ChannelPlay(stream, true));
    // The pause below must begin with the output closed, or part of it would be ordinary silence
    // from an open device.
    ASSERT_TRUE(PollUntil([] { return !OutputOpen(); }, std::chrono::seconds(2)));
    Wait(300);
    const auto second = std::chrono::steady_clock::now();
    ASSERT_TRUE(BASS_ChannelPlay(stream, true));
    ASSERT_TRUE(PlayedOut());

    // Two tones as far apart as the calls, the closed spell (over 300 ms)
    // kept as silence; the margin covers opening the device again, which a
    // sanitizer build makes slower.
    const std::vector<int> onsets = Recorded().OnsetsMilliseconds(1000, ToneLevel / 2);
    ASSERT_EQ(onsets.size(), 2u);
    // The 100 ms tone and the 300 ms pause put the calls over 400 ms apart. Were the closed spell
    // missing from the recording, the onsets would be some 300 ms too close, far outside the
    // margin of 60.
    const auto apart = std::chrono::duration_cast<std::chrono::milliseconds>(second - first).count();
    EXPECT_NEAR(onsets[1] - onsets[0], apart, 60);
}

using AudioHeld = DiskAudioTest;

TEST_F(AudioHeld, StaysOpenThroughSilenceAndClosesOnceReleasedAndPlayedOut)
{
    WriteToneWav(folder_ / "tone.wav", {{1000, 300}});
    EXPECT_FALSE(HoldOutputOpen(true)) << "held before BASS_Init";
    ASSERT_TRUE(OpenDevice());
    const HSTREAM stream = OpenStream(folder_ / "tone.wav");
    ASSERT_NE(stream, 0u);
    // Waits until the start-up check has closed the output, so that finding it open further down
    // can only be due to the hold.
    ASSERT_TRUE(PollUntil([] { return !OutputOpen(); }, std::chrono::seconds(2)));

    ASSERT_TRUE(HoldOutputOpen(true));
    EXPECT_TRUE(OutputOpen());
    // Unheld, it would close within two buffers (46 ms).
    EXPECT_FALSE(PollUntil([] { return !OutputOpen(); }, std::chrono::milliseconds(500)));
    // Holding keeps one thread at work, and does not start another.
    EXPECT_EQ(SdlAudioThreads(), 1);

    ASSERT_TRUE(BASS_ChannelPlay(stream, true));
    // The hold is given up while the tone has barely begun, so from here on only the sounding
    // stream keeps the output open.
    ASSERT_TRUE(HoldOutputOpen(false));
    EXPECT_TRUE(OutputOpen()) << "closed under a sounding cue";
    EXPECT_TRUE(PollUntil([] { return !OutputOpen() && SdlAudioThreads() == 0; }, std::chrono::seconds(2)));
    // The whole tone, not cut by the release.
    EXPECT_NEAR(Recorded().MillisecondsHeard({1000}), 300, 20);
}

TEST_F(AudioHeld, AFreeReleasesTheHold)
{
    ASSERT_TRUE(OpenDevice());
    ASSERT_TRUE(HoldOutputOpen(true));
    // Freed with the hold still on: the hold must not keep the device open, nor pass to the next
    // session.
    EXPECT_TRUE(BASS_Free());
    EXPECT_FALSE(OutputOpen());
    ASSERT_TRUE(OpenDevice());
    // The start-up check closes as if the hold had never been.
    EXPECT_TRUE(PollUntil([] { return !OutputOpen(); }, std::chrono::seconds(2)));
}
