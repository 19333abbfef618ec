/*
 * Runs a private Xorg server on the dummy video driver and reads or changes its modes through
 * xrandr, so that display tests need no real screen. The constructor picks a display number,
 * starts the server and waits until it answers; the destructor stops it. The process id in pid_ is
 * 0 while no server is owned, and name_ is the display that the xrandr commands address. What
 * xrandr prints is turned into a layout by one parser, on which the mode and layout queries and
 * the polling waits are built.
 */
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

// False for whatever makes stat fail, not only for a missing file.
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

// A lock or socket left behind by a dead server also counts as in use; such a number is passed
// over, not cleaned up.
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
    // A missing or unreadable lock fails the extraction and gives 0, which matches no server of
    // ours.
    return lock >> pid ? static_cast<pid_t>(pid) : 0;
}

// The rate marked '*' on a mode line of `xrandr --query`, or 0.
std::uint32_t MarkedRate(const std::string& line)
{
    std::istringstream words(line);
    std::string word;
    words >> word; // the mode's name
    while (words >> word) {
        // The mark is attached to the number, as in 59.94*+. atof stops at the star and lround
        // makes it 60, so rates compare as whole numbers.
        if (word.find('*') != std::string::npos)
            return static_cast<std::uint32_t>(std::lround(std::atof(word.c_str())));
    }
    return 0;
}

// "Screen 0: minimum …, current W x H, …", then per connected and lit
// output "NAME connected [primary] WxH+X+Y …" and its modes.
TXLayoutState ParseLayout(const std::string& report)
{
    std::istringstream lines(report);
    TXLayoutState layout;
    // The output whose mode lines are being read, or null where they are to be ignored. It points
    // into layout.outputs, which may move its elements when it grows, so it is set anew after each
    // push_back.
    TXOutputState* output = nullptr;
    for (std::string line; std::getline(lines, line);) {
        if (const auto current = line.find("current ");
            line.rfind("Screen ", 0) == 0 && current != std::string::npos) {
            std::sscanf(line.c_str() + current, "current %d x %d", &layout.width, &layout.height);
            continue;
        }
        // Mode lines are indented; a line that starts at the margin opens another output and ends
        // the one before.
        if (!line.empty() && line[0] != ' ') {
            output = nullptr;
            // The leading space matters: without it "disconnected" would match too.
            if (line.find(" connected") == std::string::npos)
                continue;
            std::istringstream words(line);
            std::string name;
            words >> name;
            for (std::string word; words >> word;) {
                TXOutputState lit{name, {}, 0, 0};
                // Only a word with all four numbers is the geometry: 1280x800+1920+0 gives the
                // size 1280x800 at x 1920, y 0. A connected output that is switched off has no
                // such word and is not listed.
                if (std::sscanf(word.c_str(), "%ux%u+%d+%d", &lit.mode.width, &lit.mode.height, &lit.x, &lit.y) ==
                    4) {
                    layout.outputs.push_back(lit);
                    output = &layout.outputs.back();
                    break;
                }
            }
            continue;
        }
        // Only the first marked rate is taken; once it is set, later mode lines are not looked at.
        if (output && output->mode.refresh == 0)
            output->mode.refresh = MarkedRate(line);
    }
    return layout;
}

} // namespace

std::string TXorgDummy::NotAllowed()
{
    return geteuid() == 0 ? "" : "Xorg with the dummy driver needs root";
}

// Names the first thing missing, for a test to give as its reason to skip; empty when all three
// are there.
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

    // Starting points are spread by process id so that test programs running side by side seldom
    // collide: pid 12345 gives 40 + 145 = 185.
    const int first = FirstDisplayNumber + static_cast<int>(getpid() % DisplayNumberSpread);
    int attempts = 0;
    for (int number = first; attempts < StartAttempts; ++number) {
        if (DisplayInUse(number))
            continue;
        // Counts servers really tried; numbers skipped as in use do not use up an attempt.
        ++attempts;
        if (StartOn(number))
            return;
    }
    // The destructor does not run when the constructor throws, so nothing may be left running
    // here; StartOn has already stopped each server that failed.
    throw std::runtime_error("Xorg did not start; its log ends:\n" + LogTail());
}

TXorgDummy::~TXorgDummy()
{
    Stop();
}

bool TXorgDummy::StartOn(int number)
{
    // With -noreset the server keeps its state when its last client leaves. Each xrandr call is
    // such a client, so a mode set by one would otherwise be reset before the next could read it.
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
            // WNOHANG keeps this from blocking. A server that has exited ends the wait at once
            // instead of using up the whole timeout.
            died = waitpid(pid_, nullptr, WNOHANG) == pid_;
            return died || (LockOwner(number) == pid_ && AcceptsClients(name));
        },
        StartTimeout);
    // waitpid has collected the process, so its id may be given to another one and must not be
    // signalled later.
    if (died)
        pid_ = 0;
    // The poll also succeeds when the server died, hence the second condition.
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

// Reports the first lit output only, or an empty mode when none is lit or xrandr printed nothing.
TXMode TXorgDummy::CurrentMode() const
{
    const TXLayoutState layout = ParseLayout(RunCommand("xrandr -d " + name_ + " --current 2>/dev/null"));
    return layout.outputs.empty() ? TXMode{} : layout.outputs.front().mode;
}

bool TXorgDummy::SetMode(const TXMode& mode) const
{
    const std::string command = "xrandr -d " + name_ + " -s " + std::to_string(mode.width) + "x" +
                                std::to_string(mode.height) + " -r " + std::to_string(mode.refresh) +
                                " >/dev/null 2>&1";
    // Only an exit status of 0 counts, so a mode xrandr rejects gives false.
    return std::system(command.c_str()) == 0;
}

bool TXorgDummy::AddProjector(bool primary) const
{
    const std::string xrandr = "xrandr -d " + name_;
    // Chained with && so that the output is switched on only if the mode could be added to it.
    const std::string command = xrandr + " --addmode DUMMY1 1280x800 && " + xrandr +
                                " --output DUMMY1 --mode 1280x800 --right-of DUMMY0" +
                                (primary ? " --primary" : "") + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return false;
    // The output reads "connected", with the modes of the monitor, only once
    // a query has made the server look at it again.
    return PollUntil([&] { return Layout().outputs.size() == 2; }, 5s);
}

TXLayoutState TXorgDummy::Layout() const
{
    // Unlike --current in CurrentMode, --query makes the server probe its outputs, which the wait
    // in AddProjector depends on.
    return ParseLayout(RunCommand("xrandr -d " + name_ + " --query 2>/dev/null"));
}

TXLayoutState TXorgDummy::WaitForLayout(const TXLayoutState& layout, std::chrono::milliseconds timeout) const
{
    TXLayoutState seen;
    // The last layout read is kept, so after a timeout the caller's comparison shows what the
    // server had instead.
    PollUntil([&] { return (seen = Layout()) == layout; }, timeout);
    return seen;
}

// Compares the first lit output alone; where the other screen or the positions matter,
// WaitForLayout is the one to use.
TXMode TXorgDummy::WaitForMode(const TXMode& mode, std::chrono::milliseconds timeout) const
{
    TXMode seen;
    PollUntil([&] { return (seen = CurrentMode()) == mode; }, timeout);
    return seen;
}
