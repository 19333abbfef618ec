#include "XorgDummy.h"

#include "Processes.h"
#include "XDisplays.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr int FirstDisplayNumber = 40;
constexpr int DisplayNumberSpread = 200;
constexpr int StartAttempts = 10;
constexpr auto StartTimeout = 15s;
constexpr auto StopTimeout = 5s;
constexpr std::size_t LogTailLength = 2000;

const char* const DriverFolders[] = {
    "/usr/lib/xorg/modules/drivers",
    "/usr/lib64/xorg/modules/drivers",
    "/usr/local/lib/xorg/modules/drivers",
};

bool Exists(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

bool DummyDriverInstalled()
{
    for (const char* folder : DriverFolders) {
        if (Exists(std::string(folder) + "/dummy_drv.so"))
            return true;
    }
    return false;
}

bool DisplayInUse(int number)
{
    const std::string n = std::to_string(number);
    return Exists("/tmp/.X" + n + "-lock") || Exists("/tmp/.X11-unix/X" + n);
}

// The pid Xorg wrote into the lock of display `number`, or 0.
pid_t LockOwner(int number)
{
    std::ifstream lock("/tmp/.X" + std::to_string(number) + "-lock");
    long pid = 0;
    return lock >> pid ? static_cast<pid_t>(pid) : 0;
}

// Reads the first connected output
// from `xrandr --current`: its size from "WxH+X+Y", its rate from the
// entry marked '*'.
TXMode ParseXrandr(const std::string& report)
{
    std::istringstream lines(report);
    TXMode mode;
    bool inOutput = false;
    bool found = false;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line[0] != ' ') {
            if (found)
                break;
            inOutput = line.find(" connected") != std::string::npos;
            if (!inOutput)
                continue;
            std::istringstream words(line);
            for (std::string word; words >> word;) {
                unsigned width = 0;
                unsigned height = 0;
                int x = 0;
                int y = 0;
                if (std::sscanf(word.c_str(), "%ux%u+%d+%d", &width, &height, &x, &y) == 4) {
                    mode.width = width;
                    mode.height = height;
                    found = true;
                }
            }
            continue;
        }
        if (!inOutput || !found)
            continue;
        std::istringstream words(line);
        std::string word;
        words >> word; // the mode's name
        while (words >> word) {
            if (word.find('*') != std::string::npos) {
                mode.refresh = static_cast<std::uint32_t>(std::lround(std::atof(word.c_str())));
                return mode;
            }
        }
    }
    return mode;
}

} // namespace

std::string TXorgDummy::NotAllowed()
{
    return geteuid() == 0 ? "" : "Xorg with the dummy driver needs root";
}

std::string TXorgDummy::MissingPrerequisite()
{
    if (!OnPath("Xorg"))
        return "Xorg is not installed (xserver-xorg-core)";
    if (!DummyDriverInstalled())
        return "the dummy video driver is not installed (xserver-xorg-video-dummy)";
    if (!OnPath("xrandr"))
        return "xrandr is not installed (x11-xserver-utils)";
    return {};
}

TXorgDummy::TXorgDummy()
{
    logFile_ = (folder_ / "xorg.log").string();

    const int first = FirstDisplayNumber + static_cast<int>(getpid() % DisplayNumberSpread);
    int attempts = 0;
    for (int number = first; attempts < StartAttempts; ++number) {
        if (DisplayInUse(number))
            continue;
        ++attempts;
        if (StartOn(number))
            return;
    }
    throw std::runtime_error("Xorg did not start; its log ends:\n" + LogTail());
}

TXorgDummy::~TXorgDummy()
{
    Stop();
}

bool TXorgDummy::StartOn(int number)
{
    pid_ = Spawn({"Xorg", ":" + std::to_string(number), "-noreset", "-nolisten", "tcp", "-config",
                  KELVO_XORG_DUMMY_CONF, "-logfile", logFile_});
    if (pid_ == 0)
        return false;
    if (WaitUntilServing(number)) {
        name_ = ":" + std::to_string(number);
        return true;
    }
    Stop();
    return false;
}

// Another server may win the race for the same number, so a server is
// ours only once the lock names our pid.
bool TXorgDummy::WaitUntilServing(int number)
{
    const std::string name = ":" + std::to_string(number);
    bool died = false;
    const bool serving = PollUntil(
        [&] {
            died = waitpid(pid_, nullptr, WNOHANG) == pid_;
            return died || (LockOwner(number) == pid_ && AcceptsClients(name));
        },
        StartTimeout);
    if (died)
        pid_ = 0;
    return serving && !died;
}

void TXorgDummy::Stop()
{
    ::Stop(pid_, StopTimeout);
    pid_ = 0;
}

std::string TXorgDummy::LogTail() const
{
    const std::string all = FileBytes(logFile_);
    return all.size() > LogTailLength ? all.substr(all.size() - LogTailLength) : all;
}

TXMode TXorgDummy::CurrentMode() const
{
    return ParseXrandr(RunCommand("xrandr -d " + name_ + " --current 2>/dev/null"));
}

bool TXorgDummy::SetMode(const TXMode& mode) const
{
    const std::string command = "xrandr -d " + name_ + " -s " + std::to_string(mode.width) + "x" +
                                std::to_string(mode.height) + " -r " + std::to_string(mode.refresh) +
                                " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

TXMode TXorgDummy::WaitForMode(const TXMode& mode, std::chrono::milliseconds timeout) const
{
    TXMode seen;
    PollUntil([&] { return (seen = CurrentMode()) == mode; }, timeout);
    return seen;
}
