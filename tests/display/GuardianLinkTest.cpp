// The program's side of the guardian: it must neither hold the exit nor
// fail in silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>

#include "Files.h"
#include "Processes.h"
#include "display/GuardianLink.h"

namespace {

using namespace std::chrono_literals;

const TScreenCaps Found{1920, 1080, 60};

TEST(GuardianLink, DisarmDoesNotWaitLongForAGuardianThatDoesNotEnd)
{
    const TTempFolder folder;
    const std::filesystem::path guardian = folder / "guardian";
    const std::filesystem::path pidFile = folder / "pid";
    // Ignores the "all is well" byte and stays.
    std::ofstream(guardian) << "#!/bin/sh\necho $$ > '" << pidFile.string() << "'\nexec sleep 60\n";
    std::filesystem::permissions(guardian, std::filesystem::perms::owner_all);

    const auto link = CreateGuardianLink(guardian.string());
    link->Arm(Found);
    pid_t pid = 0;
    ASSERT_TRUE(PollUntil([&] { return (pid = std::atoi(FileBytes(pidFile).c_str())) > 0; }, 10s));

    const auto start = std::chrono::steady_clock::now();
    link->Disarm();
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_LT(waited, 5s);
    EXPECT_EQ(kill(pid, 0), 0) << "the guardian was expected to be still there";

    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

TEST(GuardianLink, SaysOnceThatTheGuardianCannotBeStarted)
{
    const TTempFolder folder;
    const std::string missing = (folder / "no-such-guardian").string();
    const auto link = CreateGuardianLink(missing);

    testing::internal::CaptureStderr();
    link->Arm(Found);
    link->Disarm();
    link->Arm(Found);
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_NE(said.find(missing), std::string::npos) << said;
    EXPECT_EQ(said.find(missing), said.rfind(missing)) << "said more than once:\n" << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// The tests are built into the program's folder, beside the guardian; the
// folder is found from the running program, whatever the current one.
TEST(GuardianLink, FindsTheGuardianBesideTheProgram)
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
