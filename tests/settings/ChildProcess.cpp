/*
 * Forks, runs a test body in the child and turns the child's exit status into a TChildRun.
 * RunInChild forks and polls; in the child, RunBody first gives up root's ids when asked and then
 * maps the outcome of the body to an exit code, of which only Passed counts as success.
 * DropsPrivileges decides both that step and whether HandTo changes an owner, so the child owns
 * what was handed to it.
 */
#include "ChildProcess.h"

#include "Processes.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum TChildExit { Passed = 0, Failed = 1, NoDrop = 2, Threw = 3 };

bool DropsPrivileges(TTestUser user)
{
    return user == TTestUser::Unprivileged && geteuid() == 0;
}

int RunBody(TTestUser user, const std::function<void()>& body)
{
    // The uid goes last: without root's uid the process could no longer change its groups. Setting
    // the real, effective and saved ids together leaves no way back to root.
    if (DropsPrivileges(user) &&
        (setgroups(0, nullptr) != 0 || setresgid(UnprivilegedId, UnprivilegedId, UnprivilegedId) != 0 ||
         setresuid(UnprivilegedId, UnprivilegedId, UnprivilegedId) != 0)) {
        ADD_FAILURE() << "cannot become uid " << UnprivilegedId;
        return NoDrop;
    }
    try {
        body();
    } catch (const std::exception& error) {
        ADD_FAILURE() << "the child threw: " << error.what();
        return Threw;
    }
    return ::testing::Test::HasFailure() ? Failed : Passed;
}

} // namespace

TChildRun RunInChild(TTestUser user, const std::function<void()>& body, std::chrono::milliseconds timeout)
{
    // Whatever waits in the buffers would otherwise be printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int code = RunBody(user, body);
        std::fflush(stdout);
        std::fflush(stderr);
        // _exit skips the exit handlers and static destructors inherited from the parent. It skips
        // the stdio flush too, hence the two flushes before it.
        _exit(code);
    }
    TChildRun run;
    if (pid < 0)
        return run;
    int status = 0;
    rusage usage{};
    run.finished = PollUntil([&] { return wait4(pid, &status, WNOHANG, &usage) == pid; }, timeout);
    if (!run.finished) {
        kill(pid, SIGKILL);
        // The killed child must still be waited for, or it would stay a zombie and usage would not
        // be filled in.
        wait4(pid, &status, 0, &usage);
    }
    run.passed = run.finished && WIFEXITED(status) && WEXITSTATUS(status) == Passed;
    run.peakMemoryKiB = usage.ru_maxrss;
    return run;
}

bool RunsAsRoot(TTestUser user)
{
    return geteuid() == 0 && user == TTestUser::Invoker;
}

void HandTo(TTestUser user, const std::filesystem::path& path)
{
    if (DropsPrivileges(user)) {
        ASSERT_EQ(lchown(path.c_str(), UnprivilegedId, UnprivilegedId), 0) << path;
    }
}
