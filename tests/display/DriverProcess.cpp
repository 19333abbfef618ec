/*
 * Runs a program as a child process with pipes on its standard input and output, so a test can
 * read its report and then end it in different ways. A pid_ of 0 means there is no child to wait
 * for; both kills and Wait reap the child and reset it, so the destructor's KillGroup does nothing
 * after them.
 */
#include "DriverProcess.h"

#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Wine may start its own services before the program runs.
constexpr int ReplyTimeoutMs = 30000;

} // namespace

TDriverProcess::TDriverProcess(const std::vector<std::string>& argv)
{
    int input[2];
    int output[2];
    // Close-on-exec leaves the child only the two copies made by dup2 below; a child holding the
    // write end of its own input would never see that input end.
    if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child the leader of a new group whose id is its pid, which kill(-pid_) in
    // KillGroup relies on.
    posix_spawnattr_setpgroup(&attributes, 0);
    std::vector<std::string> words = argv;
    std::vector<char*> pointers;
    for (std::string& word : words)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    if (posix_spawnp(&pid_, pointers[0], &actions, &attributes, pointers.data(), environ) != 0)
        pid_ = 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    close(output[1]);
    input_ = input[1];
    output_ = output[0];
}

TDriverProcess::~TDriverProcess()
{
    KillGroup();
    close(input_);
    close(output_);
}

std::string TDriverProcess::Report()
{
    std::string line;
    pollfd ready{output_, POLLIN, 0};
    char c = 0;
    // Each byte has its own timeout; a timeout or the end of the output gives back what has
    // arrived so far.
    while (poll(&ready, 1, ReplyTimeoutMs) == 1 && read(output_, &c, 1) == 1 && c != '\n')
        line += c;
    // A Windows program ends its lines with CR LF.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

void TDriverProcess::KillGroup()
{
    if (pid_ <= 0)
        return;
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
}

// Unlike KillGroup, this leaves other processes of the child's group running.
void TDriverProcess::KillProcess()
{
    if (pid_ <= 0)
        return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
}

int TDriverProcess::Wait()
{
    int status = 0;
    const pid_t ended = waitpid(pid_, &status, 0);
    pid_ = 0;
    // -1 stands for an end by a signal as well as for a failed wait.
    return ended > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
