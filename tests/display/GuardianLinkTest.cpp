// The program's side of the guardian, against a stand-in that records what
// it is told: it must pass the mode on, tell "all is well" from "gone", and
// neither hold the exit nor fail in silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "Files.h"
#include "Processes.h"
#include "display/GuardianLink.h"

namespace {

using namespace std::chrono_literals;

constexpr auto RecordTimeout = 10s;

const TScreenCaps Found{1920, 1080, 60};

// A copy of the stand-in in a folder of its own, and what it recorded.
class GuardianLink : public testing::Test {
protected:
    GuardianLink() : guardian_(folder_ / std::filesystem::path(GUARDIAN_STAND_IN).filename().string())
    {
        std::filesystem::copy_file(GUARDIAN_STAND_IN, guardian_);
    }
    // A stand-in told to stay leaves with the test, however the test ended.
    ~GuardianLink() override { Touch(".release"); }

    std::string Path() const { return guardian_.string(); }

    // The record once it has `lines` lines, else what there is.
    std::string Record(std::size_t lines) const
    {
        std::string text;
        PollUntil(
            [&] {
                text = FileBytes(Path() + ".record");
                return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) >= lines;
            },
            RecordTimeout);
        return text;
    }

    void Touch(const std::string& suffix) const { std::ofstream(Path() + suffix) << ""; }

    TTempFolder folder_;
    std::filesystem::path guardian_;
};

TEST_F(GuardianLink, PassesTheFoundModeAndSaysAllIsWellOnDisarm)
{
    const auto link = CreateGuardianLink(Path());
    link->Arm(Found, {});
    link->Disarm();
    EXPECT_EQ(Record(2), "1920 1080 60\nbyte\n");
}

TEST_F(GuardianLink, PassesTheWholeLayoutAsOneMoreArgument)
{
    const auto link = CreateGuardianLink(Path());
    link->Arm(Found, "3200,1080;63,107,0,0,1,66;64,110,1920,0,1,67");
    link->Disarm();
    EXPECT_EQ(Record(2), "1920 1080 60 3200,1080;63,107,0,0,1,66;64,110,1920,0,1,67\nbyte\n");
}

TEST_F(GuardianLink, ALinkGoneWithoutDisarmTellsTheGuardianTheProgramIsGone)
{
    CreateGuardianLink(Path())->Arm(Found, {});
    // Only the program held the other end: the guardian sees it close.
    EXPECT_EQ(Record(2), "1920 1080 60\nend\n");
}

TEST_F(GuardianLink, ArmingTwiceStartsOneGuardian)
{
    const auto link = CreateGuardianLink(Path());
    link->Arm(Found, {});
    link->Arm({800, 600, 75}, {});
    link->Disarm();
    EXPECT_EQ(Record(2), "1920 1080 60\nbyte\n");
}

TEST_F(GuardianLink, DisarmDoesNotWaitLongForAGuardianThatDoesNotEnd)
{
    Touch(".stay");
    const auto link = CreateGuardianLink(Path());
    link->Arm(Found, {});
    ASSERT_EQ(Record(1), "1920 1080 60\n");

    const auto start = std::chrono::steady_clock::now();
    link->Disarm();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_EQ(Record(1), "1920 1080 60\n") << "the guardian was expected to be still there";

    Touch(".release");
    EXPECT_EQ(Record(2), "1920 1080 60\nreleased\n");
}

TEST_F(GuardianLink, SaysOnceThatTheGuardianCannotBeStarted)
{
    const std::string missing = (folder_ / "no-such-guardian").string();
    const auto link = CreateGuardianLink(missing);

    testing::internal::CaptureStderr();
    link->Arm(Found, {});
    link->Disarm();
    link->Arm(Found, {});
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_NE(said.find(missing), std::string::npos) << said;
    EXPECT_EQ(said.find(missing), said.rfind(missing)) << "said more than once:\n" << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// The tests are built into the program's folder, beside the guardian; the
// folder is found from the running program, whatever the current one.
TEST(GuardianPath, FindsTheGuardianBesideTheProgram)
{
    const TTempFolder elsewhere;
    const std::filesystem::path guardian = [&] {
        const TCurrentDirectory inside(elsewhere.Path());
        return std::filesystem::path(GuardianBesideProgram());
    }();

    EXPECT_TRUE(guardian.is_absolute()) << guardian;
    EXPECT_TRUE(std::filesystem::is_regular_file(guardian)) << guardian;
}

} // namespace
