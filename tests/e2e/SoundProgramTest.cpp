// The real program on a sound server of the test's own: the streams the
// server has of it, and what its speakers' monitor hears.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "DiskAudioCapture.h"
#include "Files.h"
#include "Prerequisites.h"
#include "Processes.h"
#include "PulseServer.h"
#include "TimerProcess.h"
#include "Xvfb.h"

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

// A projector's HDMI or a Bluetooth speaker needs about this long to wake.
constexpr auto WakeTime = 1500ms;
// Server round trips and a device open or close.
constexpr auto ServerSees = 5s;

std::string MissingPrerequisite()
{
    if (std::string missing = TXvfb::MissingPrerequisite(); !missing.empty())
        return missing;
    if (!OnPath("pulseaudio") || !OnPath("parec"))
        return "pulseaudio and parec are not installed (pulseaudio, pulseaudio-utils)";
    return {};
}

double Seconds(TClock::duration span)
{
    return std::chrono::duration<double>(span).count();
}

class SoundOnTheServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        KELVO_SKIP_IF_MISSING(MissingPrerequisite());
        pulse_.emplace();
        screen_.emplace(1024, 768);
        heard_.emplace(folder_ / "monitor.raw");
        // The speakers' monitor into the pipe, a few milliseconds behind.
        parec_ = Spawn({"parec", "--server=" + pulse_->Address(), "--device=speakers.monitor", "--raw",
                        "--format=s16le", "--rate=44100", "--channels=2", "--latency-msec=20",
                        heard_->Path().string()});
        ASSERT_NE(parec_, 0);
    }

    void TearDown() override
    {
        timer_.reset();
        if (parec_ != 0)
            Stop(parec_, 5s);
    }

    // Started with `time=seconds` and "最后 10 秒", as after a fresh install.
    void StartTimer(int seconds)
    {
        timer_.emplace(
            screen_->Name(), "[main]\r\ntime=" + std::to_string(seconds) + "\r\n", false,
            std::vector<std::string>{},
            std::vector<std::string>{"SDL_AUDIODRIVER=pulseaudio", "PULSE_SERVER=" + pulse_->Address()});
        ASSERT_TRUE(timer_->WaitForWindow()) << timer_->Output();
    }

    bool StreamOpen() const { return pulse_->AnyStream(); }
    bool Silent() const
    {
        return PollUntil([this] { return !StreamOpen(); }, ServerSees);
    }

    TTempFolder folder_;
    std::optional<TPulseServer> pulse_;
    std::optional<TXvfb> screen_;
    std::optional<TDiskAudioCapture> heard_;
    pid_t parec_ = 0;
    std::optional<TTimerProcess> timer_;
};

TEST_F(SoundOnTheServer, TheOutputIsAwakeBeforeTheFirstBeepAndGoneOnceTheEndCuePlayedOut)
{
    // The beep of "10" comes 3 s after F1, the end at 13 s.
    StartTimer(12);
    ASSERT_TRUE(Silent()) << "idle, a stream stayed open";
    ASSERT_TRUE(heard_->Onsets().empty());
    timer_->Keys("F1");
    const TClock::time_point f1 = TClock::now();

    // The server's streams, watched until the count's stream has come and gone.
    std::optional<TClock::time_point> opened;
    std::optional<TClock::time_point> closed;
    std::vector<TClock::time_point> gaps;
    PollUntil(
        [&] {
            const bool open = StreamOpen();
            const TClock::time_point now = TClock::now();
            if (open && !opened)
                opened = now;
            if (!open && opened && !closed)
                closed = now;
            if (open && closed) {
                gaps.push_back(*closed);
                closed.reset();
            }
            // Done once it has stayed closed past the end.
            return closed && now - f1 > 14s && now - *closed > 500ms;
        },
        25s);
    ASSERT_TRUE(opened.has_value()) << "no stream during the count";
    ASSERT_TRUE(closed.has_value()) << "the stream outlived the count";
    const std::vector<TClock::time_point> beeps = heard_->Onsets();
    ASSERT_FALSE(beeps.empty()) << "nothing heard";
    RecordProperty("OpenedAfterF1Ms", static_cast<int>(Seconds(*opened - f1) * 1000));
    RecordProperty("OpenBeforeFirstBeepMs", static_cast<int>(Seconds(beeps.front() - *opened) * 1000));

    EXPECT_GE(Seconds(beeps.front() - *opened), Seconds(WakeTime)) << "seconds open before the first beep";
    for (const TClock::time_point gap : gaps)
        EXPECT_GT(Seconds(gap - f1), Seconds(beeps.back() - f1)) << "closed between cues (seconds after F1)";
    // The last onset is the end cue's, with the beep of 〇. Its playing out
    // in full is AudioHeld's to check: the pipe's stamps lag on a loaded machine.
    EXPECT_GT(Seconds(*closed - f1), Seconds(beeps.back() - f1)) << "closed before the end cue (seconds after F1)";
    EXPECT_FALSE(PollUntil([this] { return StreamOpen(); }, 1s)) << "opened again while idle";
}

TEST_F(SoundOnTheServer, StopBeforeTheFirstBeepReleasesTheOutput)
{
    // Ready from the tick that shows 12, 2 s after F1; the first beep at 4 s.
    StartTimer(13);
    ASSERT_TRUE(Silent());
    timer_->Keys("F1");
    const TClock::time_point f1 = TClock::now();
    ASSERT_TRUE(PollUntil([this] { return StreamOpen(); }, ServerSees));
    timer_->Keys("F2");
    EXPECT_TRUE(Silent()) << "the output stayed open after F2";
    // Until past the stopped count's first beep, nothing opens it again.
    const auto pastTheBeep = std::chrono::duration_cast<std::chrono::milliseconds>(f1 + 5s - TClock::now());
    EXPECT_FALSE(PollUntil([this] { return StreamOpen(); }, pastTheBeep)) << "opened again while idle";
}

} // namespace
