#include "Processes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

std::string RunCommand(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char buffer[512];
    while (const std::size_t got = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, got);
    pclose(pipe);
    return output;
}

bool OnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

std::string MissingProgram(const std::string& program, const std::string& package)
{
    return OnPath(program) ? std::string() : program + " is not installed (" + package + ")";
}

namespace {

std::vector<std::string> MergedEnvironment(const std::vector<std::string>& changes)
{
    // Keyed by name, so a change replaces the inherited entry: HOME=/a inherited and HOME=/b given
    // leave only HOME=/b.
    std::map<std::string, std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        merged[text.substr(0, text.find('='))] = text;
    }
    for (const std::string& change : changes)
        merged[change.substr(0, change.find('='))] = change;
    std::vector<std::string> result;
    for (auto& [name, entry] : merged)
        result.push_back(entry);
    return result;
}

std::vector<char*> Pointers(std::vector<std::string>& words)
{
    std::vector<char*> pointers;
    for (std::string& word : words)
        pointers.push_back(word.data());
    // The spawn call finds the end of each array by this null. The pointers lead into words, which
    // must stay alive and unchanged while they are used.
    pointers.push_back(nullptr);
    return pointers;
}

}

pid_t Spawn(const std::vector<std::string>& argv, const TSpawnOptions& options)
{
    std::vector<std::string> arguments = argv;
    std::vector<std::string> environment = MergedEnvironment(options.environment);
    std::vector<char*> argp = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);
    const std::string output = options.outputFile.empty() ? "/dev/null" : options.outputFile;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // File actions run in the order they were added, so the output file is already open here. It
    // is also opened before the folder changes, so a relative outputFile counts from this
    // process's folder.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    if (!options.workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.workingFolder.c_str());
    pid_t pid = 0;
    if (posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), envp.data()) != 0)
        pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

std::optional<int> WaitForExit(pid_t pid, std::chrono::milliseconds timeout)
{
    int status = 0;
    const bool ended = PollUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, timeout);
    if (!ended)
        return std::nullopt;
    return status;
}

void Stop(pid_t pid, std::chrono::milliseconds timeout)
{
    // Spawn returns 0 on failure, and kill with 0 would signal this process's own group.
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    if (!WaitForExit(pid, timeout)) {
        kill(pid, SIGKILL);
        // SIGKILL cannot be caught, so this wait needs no timeout; it reaps the child.
        waitpid(pid, nullptr, 0);
    }
}
