/*
 * Plays cues through the real mixer and judges them by the tones in the captured output. A test
 * that listens fills the temp folder, opens the cues with that folder as the current directory,
 * plays them, closes them and only then calls Recorded, which frees the device. Each cue has its
 * own pitch, so the order of tones tells which files sounded and when. Texts reported while
 * opening gather in messages_; other tests look at SDL's audio state or the process's memory
 * instead.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "DiskAudioTest.h"
#include "Files.h"
#include "ProcessAudit.h"
#include "Processes.h"
#include "TestFiles.h"
#include "sound/SoundCues.h"
#include "sound/SoundOutput.h"

namespace {

// A 10 ms window holds 5, 9 and 13 whole cycles of these three tones, so each can be measured
// beside the others.
constexpr double TickHertz = 500;
constexpr double LastSecondsHertz = 900;
constexpr double EndHertz = 1300;
const std::vector<double> CueTones = {TickHertz, LastSecondsHertz, EndHertz};
constexpr int CueMilliseconds = 80;
constexpr TCue AllCues[] = {TCue::TickCue, TCue::LastSecondsCue, TCue::EndCue};

// The mixer goes by a file's content, not its name, so a WAV tone under each
// cue's name shows which file a cue played.
void WriteCueFiles(const std::filesystem::path& folder)
{
    WriteToneWav(folder / "1.wav", {{TickHertz, CueMilliseconds}});
    WriteToneWav(folder / "2.mp3", {{LastSecondsHertz, CueMilliseconds}});
    WriteToneWav(folder / "3.mp3", {{EndHertz, CueMilliseconds}});
}

} // namespace

class SoundCuesTest : public DiskAudioTest {
protected:
    // Opens the cues with the temp folder as the current directory.
    void Open(TSoundCues& cues)
    {
        // The previous directory returns when this method ends, so the folder is current only
        // during cues.Open. The callback keeps a pointer to the fixture, which outlives cues
        // declared in a test body.
        TCurrentDirectory inFolder(folder_.Path());
        cues.Open(nullptr, [this](const std::string& text) { messages_.push_back(text); });
    }

    // One cue after another, far enough apart to tell them apart.
    static void PlayEveryCue(TSoundCues& cues)
    {
        for (TCue cue : AllCues) {
            cues.Play(cue);
            // An 80 ms cue leaves about 70 ms of quiet here, enough empty windows to end its
            // stretch before the next one.
            Wait(150);
        }
    }

    std::vector<std::string> messages_;
};

// One folder layout: fill prepares the files before the cues open, and heard lists the expected
// tones in playing order, without the cues that must stay silent.
struct TFolderCase {
    const char* name;
    std::function<void(const std::filesystem::path& folder)> fill;
    std::vector<double> heard;
};

// GoogleTest finds this by its name and prints the case's name in its messages instead of the
// object's bytes.
void PrintTo(const TFolderCase& folderCase, std::ostream* out)
{
    *out << folderCase.name;
}

class SoundCuesFolder : public SoundCuesTest, public ::testing::WithParamInterface<TFolderCase> {};

TEST_P(SoundCuesFolder, EachCuePlaysItsFileFromTheCurrentDirectory)
{
    GetParam().fill(folder_.Path());
    TSoundCues cues;
    Open(cues);
    PlayEveryCue(cues);
    cues.Close();

    const TRecording output = Recorded();
    EXPECT_EQ(output.TonesInTurn(CueTones), GetParam().heard);
    // Nothing else sounds, such as the copies beside the test program; a cue
    // may straddle one window more than its length.
    const int cuesHeard = static_cast<int>(GetParam().heard.size());
    // 80 ms that begin inside a window touch 9 windows, so the limit is 90 ms a cue: 270 ms for
    // three cues, and 0 when none may sound.
    EXPECT_LE(output.MillisecondsSounding(), (CueMilliseconds + WindowMilliseconds) * cuesHeard);
    EXPECT_TRUE(messages_.empty());
}

INSTANTIATE_TEST_SUITE_P(
    SoundCues, SoundCuesFolder,
    ::testing::Values(TFolderCase{"AllThree", WriteCueFiles, {TickHertz, LastSecondsHertz, EndHertz}},
                      TFolderCase{"OnlyTheBeep",
                                  [](const std::filesystem::path& folder) {
                                      WriteToneWav(folder / "2.mp3", {{LastSecondsHertz, CueMilliseconds}});
                                  },
                                  {LastSecondsHertz}},
                      TFolderCase{"BrokenTickAndEnd",
                                  [](const std::filesystem::path& folder) {
                                      // Good files come first, then two are overwritten: one with
                                      // a header cut off after 6 bytes, one with nothing. Neither
                                      // may sound or report anything, nor keep the middle cue from
                                      // playing.
                                      WriteCueFiles(folder);
                                      WriteBytes(folder / "1.wav", {'R', 'I', 'F', 'F', 0, 0});
                                      WriteBytes(folder / "3.mp3", {});
                                  },
                                  {LastSecondsHertz}},
                      TFolderCase{"NoneAtAll", [](const std::filesystem::path&) {}, {}}),
    [](const ::testing::TestParamInfo<TFolderCase>& folderCase) { return std::string(folderCase.param.name); });

TEST_F(SoundCuesTest, MissingDeviceIsReportedOnceAndCuesStaySilent)
{
    WriteCueFiles(folder_.Path());
    UseMissingDriver();
    TSoundCues cues;
    Open(cues);
    // Comparing the whole list catches a second message as well as a missing one.
    EXPECT_EQ(messages_, std::vector<std::string>{"初始化音频播放设备失败！"});
    for (TCue cue : AllCues)
        cues.Play(cue);
    cues.Close();
    // A failed open must not leave SDL's audio subsystem running.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST_F(SoundCuesTest, PlayAfterCloseDoesNothing)
{
    WriteCueFiles(folder_.Path());
    TSoundCues closed;
    Open(closed);
    closed.Close();
    // This one has to be open while the closed one is played; with no device open, silence would
    // prove nothing.
    TSoundCues current;
    Open(current);

    closed.Play(TCue::TickCue); // must not reach the streams of the open one
    Wait(150);
    current.Play(TCue::EndCue);
    Wait(150);
    current.Close();
    // A tick that got through would put 500 ahead of the end tone.
    EXPECT_EQ(Recorded().TonesInTurn(CueTones), std::vector<double>{EndHertz});
}

TEST_F(SoundCuesTest, KeptReadyOnlyWithACueThatCanSound)
{
    // The pass without files must come first, as both passes share one folder and nothing empties
    // it in between.
    for (const bool withFiles : {false, true}) {
        SCOPED_TRACE(withFiles ? "cue files" : "no cue files");
        if (withFiles)
            WriteCueFiles(folder_.Path());
        TSoundCues cues;
        Open(cues);
        // Starts from a closed output; otherwise the check after KeepReady could see one that was
        // still open from before.
        ASSERT_TRUE(PollUntil([] { return !OutputOpen(); }, std::chrono::seconds(2)));
        cues.KeepReady(true);
        // Checked at once, without polling: when KeepReady(true) returns, the output must already
        // be open. Closing may take a moment, so it gets up to two seconds.
        EXPECT_EQ(OutputOpen(), withFiles);
        cues.KeepReady(false);
        EXPECT_TRUE(PollUntil([] { return !OutputOpen(); }, std::chrono::seconds(2)));
    }
}

TEST_F(SoundCuesTest, DestructorReleasesTheDevice)
{
    {
        TSoundCues cues;
        Open(cues);
        // Without this, the last check would also pass if the device had never opened.
        ASSERT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

namespace {

constexpr double LongStartHertz = 700;
constexpr double LongRestHertz = 1100;
constexpr int HourSeconds = 3600;
// An hour decoded whole would be 600 MiB at the output's rate.
constexpr long PeakGrowthKiBAtMost = 20 * 1024;

} // namespace

TEST_F(SoundCuesTest, AnHourLongEndCueTakesNoMoreMemoryAndReplaysFromItsStart)
{
    WriteCueFiles(folder_.Path());
    // Low rate: an hour is a few MB and written in a blink.
    WriteLongMp3(folder_ / "3.mp3", {{LongStartHertz, 200}, {LongRestHertz, 9800}}, {{LongRestHertz, 10000}}, 8000,
                 HourSeconds);
    ResetPeakResident();
    // Read right after the reset, so that VmHWM minus this value is the growth caused by the cues
    // and not by earlier tests.
    const long before = StatusKiB("VmRSS");
    ASSERT_GT(before, 0);

    TSoundCues cues;
    Open(cues);
    cues.Play(TCue::EndCue);
    // Long enough to get past the 200 ms opening tone and well into the rest, so the second Play
    // interrupts a running cue.
    Wait(800);
    cues.Play(TCue::EndCue);
    Wait(800);
    EXPECT_LT(StatusKiB("VmHWM") - before, PeakGrowthKiBAtMost);
    cues.Close();

    // The opening tone has to come back: a cue that merely went on playing would give 700 and 1100
    // once.
    EXPECT_EQ(Recorded().TonesInTurn({LongStartHertz, LongRestHertz}),
              (std::vector<double>{LongStartHertz, LongRestHertz, LongStartHertz, LongRestHertz}));
    EXPECT_TRUE(messages_.empty());
}
