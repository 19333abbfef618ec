#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "display/GuardianLink.h"

extern char** environ;

namespace {

// The guardian ends as soon as it reads our byte; one that does not (stopped,
// or stuck) must not hold the program's exit.
constexpr auto GuardianExitWait = std::chrono::seconds(2);
constexpr auto GuardianExitPoll = std::chrono::milliseconds(10);

// Starts the guardian in a session of its own with `watched` as its
// standard input; returns its pid, or 0 when it cannot be started.
pid_t SpawnGuardian(const std::string& path, int watched, const TScreenCaps& saved, const std::string& layout)
{
    std::string width = std::to_string(saved.width);
    std::string height = std::to_string(saved.height);
    std::string refresh = std::to_string(saved.refresh);
    std::string program = path;
    std::string layoutWord = layout;
    char* argv[] = {
        program.data(), width.data(), height.data(), refresh.data(), layout.empty() ? nullptr : layoutWord.data(),
        nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, watched, STDIN_FILENO);
    // Our output may be a pipe someone waits on until every writer is gone.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = 0;
    if (const int error = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv, environ); error != 0) {
        pid = 0;
        errno = error;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The guardian holds one end of a socket pair; a byte from us means "all
// is well", the end closing without one means we are gone. A socket rather
// than a pipe so a guardian that is already gone cannot kill us with SIGPIPE.
class TGuardianLink final : public TRestoreGuard {
public:
    explicit TGuardianLink(std::string guardianPath) : path_(std::move(guardianPath)) {}
    ~TGuardianLink() override { Close(); }
    TGuardianLink(const TGuardianLink&) = delete;
    TGuardianLink& operator=(const TGuardianLink&) = delete;

    void Arm(const TScreenCaps& saved, const std::string& layout) override
    {
        if (link_ >= 0)
            return;
        int ends[2];
        if (path_.empty() || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
            ReportFailure(path_.empty() ? "its path is unknown" : std::strerror(errno));
            return;
        }
        guardian_ = SpawnGuardian(path_, ends[1], saved, layout);
        const int spawnError = errno;
        close(ends[1]);
        if (guardian_ > 0) {
            link_ = ends[0];
            return;
        }
        close(ends[0]);
        ReportFailure(std::strerror(spawnError));
    }

    void Disarm() override
    {
        if (link_ < 0)
            return;
        const char allIsWell = 1;
        send(link_, &allIsWell, 1, MSG_NOSIGNAL);
        Close();
        // Reaped when it ends in time, so it leaves no zombie.
        const auto deadline = std::chrono::steady_clock::now() + GuardianExitWait;
        while (waitpid(guardian_, nullptr, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(GuardianExitPoll);
    }

private:
    void Close()
    {
        if (link_ >= 0)
            close(link_);
        link_ = -1;
    }

    void ReportFailure(const char* reason)
    {
        if (!reported_)
            ReportGuardianNotStarted(path_, reason);
        reported_ = true;
    }

    std::string path_;
    int link_ = -1;
    pid_t guardian_ = 0;
    bool reported_ = false;
};

} // namespace

std::unique_ptr<TRestoreGuard> CreateGuardianLink(const std::string& guardianPath)
{
    return std::make_unique<TGuardianLink>(guardianPath);
}
