#include <chrono>
#include <csignal>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "XorgScreenTest.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

constexpr int ReplyTimeoutMs = 10000;
constexpr auto RestoreTimeout = 5s;

// The test driver in a process group of its own, as the timer run from a
// terminal would be; we hold its standard input and read its report.
class TDriver {
public:
    explicit TDriver(const char* mode)
    {
        int input[2];
        int output[2];
        if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        std::string program = DISPLAY_TEST_DRIVER;
        std::string argument = mode;
        char* argv[] = {program.data(), argument.data(), nullptr};
        if (posix_spawn(&pid_, program.c_str(), &actions, &attributes, argv, environ) != 0)
            pid_ = 0;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        close(input[0]);
        close(output[1]);
        input_ = input[1];
        output_ = output[0];
    }

    ~TDriver()
    {
        KillGroup();
        close(input_);
        close(output_);
    }

    // The first line it writes, or "" when none comes in time.
    std::string Report()
    {
        std::string line;
        pollfd ready{output_, POLLIN, 0};
        char c = 0;
        while (poll(&ready, 1, ReplyTimeoutMs) == 1 && read(output_, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }

    // Kills the whole process group at once, as SIGKILL to a job does.
    void KillGroup()
    {
        if (pid_ <= 0)
            return;
        kill(-pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

    // Waits for it to end by itself; its exit status, or -1.
    int Wait()
    {
        int status = 0;
        const pid_t ended = waitpid(pid_, &status, 0);
        pid_ = 0;
        return ended > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = 0;
    int input_ = -1;
    int output_ = -1;
};

using Guardian = XorgScreenTest;

const TXMode FullHd{1920, 1080, 60};
const TXMode Switched{1024, 768, 60};

TEST_F(Guardian, RestoresTheFoundModeWhenTheProgramIsKilled)
{
    TDriver driver("hold");
    ASSERT_EQ(driver.Report(), "switched");
    ASSERT_EQ(server->CurrentMode(), Switched);

    driver.KillGroup();
    EXPECT_EQ(server->WaitForMode(FullHd, RestoreTimeout), FullHd);
}

TEST_F(Guardian, LeavesTheScreenAloneAfterDisarm)
{
    TDriver driver("disarm");
    ASSERT_EQ(driver.Report(), "switched");
    ASSERT_EQ(driver.Wait(), 0);
    // Disarm reaps the guardian, so by now it has made its choice.
    EXPECT_EQ(server->CurrentMode(), Switched);
}

} // namespace
