#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "Files.h"
#include "Processes.h"
#include "PulseServer.h"
#include "TestFiles.h"
#include "sound/SoundCues.h"

namespace {

using namespace std::chrono_literals;
using TSinks = std::vector<std::string>;

// Long enough for the server to be asked while it sounds.
constexpr int TickMilliseconds = 600;
// Server round trips, a device open, and the buffers played out before it closes.
constexpr auto ServerSees = 5s;

} // namespace

// The cues played through a real sound server whose outputs change under them.
class SoundServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
        setenv("PULSE_SERVER", server_.Address().c_str(), 1);
        WriteToneWav(folder_ / "1.wav", {{1000, TickMilliseconds}});
        TCurrentDirectory inFolder(folder_.Path());
        cues_.Open(nullptr, [this](const std::string& text) { messages_.push_back(text); });
    }

    void TearDown() override
    {
        cues_.Close();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("PULSE_SERVER");
    }

    // Plays the tick and tells on which sinks the server has it.
    std::optional<TSinks> TickReaches()
    {
        cues_.Play(TCue::TickCue);
        return StreamAppears();
    }

    bool SilentOnTheServer() const
    {
        return PollUntil([this] { return server_.StreamSinks().empty(); }, ServerSees);
    }

    std::optional<TSinks> StreamAppears() const
    {
        TSinks sinks;
        if (!PollUntil([&] { return !(sinks = server_.StreamSinks()).empty(); }, ServerSees))
            return std::nullopt;
        return sinks;
    }

    TPulseServer server_;
    TTempFolder folder_;
    TSoundCues cues_;
    std::vector<std::string> messages_;
};

TEST_F(SoundServerTest, NoStreamStaysOpenWhileSilent)
{
    EXPECT_TRUE(SilentOnTheServer()) << "the start-up check left a stream open";
    EXPECT_EQ(TickReaches(), TSinks{"speakers"});
    EXPECT_TRUE(SilentOnTheServer()) << "the stream outlived its cue";
    EXPECT_EQ(TickReaches(), TSinks{"speakers"});
    EXPECT_TRUE(messages_.empty());
}

TEST_F(SoundServerTest, TheNextCueFollowsANewDefaultOutput)
{
    EXPECT_EQ(TickReaches(), TSinks{"speakers"});
    ASSERT_TRUE(SilentOnTheServer());
    server_.SetDefaultSink("projector");
    EXPECT_EQ(TickReaches(), TSinks{"projector"});
    ASSERT_TRUE(SilentOnTheServer());
    server_.SetDefaultSink("speakers");
    EXPECT_EQ(TickReaches(), TSinks{"speakers"});
    EXPECT_TRUE(messages_.empty());
}

TEST_F(SoundServerTest, AnOutputPulledWhileSoundingGivesWayToTheDefault)
{
    server_.SetDefaultSink("projector");
    ASSERT_EQ(TickReaches(), TSinks{"projector"});
    // Pulled in the middle of the cue: the server falls back to the speakers.
    server_.RemoveSink("projector");
    ASSERT_TRUE(SilentOnTheServer());
    EXPECT_EQ(TickReaches(), TSinks{"speakers"});
    // And again once the lost device has been given up.
    ASSERT_TRUE(SilentOnTheServer());
    EXPECT_EQ(TickReaches(), TSinks{"speakers"});
    EXPECT_TRUE(messages_.empty());
}

TEST_F(SoundServerTest, KeptReadyOneStreamWaitsThroughSilenceAndCarriesTheCues)
{
    ASSERT_TRUE(SilentOnTheServer());
    cues_.KeepReady(true);
    EXPECT_EQ(StreamAppears(), TSinks{"speakers"});
    // Several ticks' worth of silence: unheld, it would be gone within a second.
    EXPECT_FALSE(PollUntil([this] { return server_.StreamSinks().empty(); }, 3s)) << "closed while kept ready";
    cues_.Play(TCue::TickCue);
    EXPECT_EQ(server_.StreamSinks(), TSinks{"speakers"}) << "a cue opened a second stream";
    cues_.KeepReady(false);
    EXPECT_TRUE(SilentOnTheServer()) << "still open after the release";
    EXPECT_TRUE(messages_.empty());
}
