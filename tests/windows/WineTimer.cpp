/*
 * Runs one copy of the packaged program per object, drives it through xdotool and reads back what
 * it left in its folder. The constructor lays out the folder and environment and starts Wine;
 * WaitForWindow() must then succeed before keys, clicks or moves are sent, because they address
 * the window it stores. A non-zero pid_ means a child not yet seen to end, and WaitForExit() and
 * Kill() both clear it. The destructor ends whatever still runs in the shared prefix, so two
 * timers cannot usefully live at the same time.
 */
#include "WineTimer.h"

#include <csignal>
#include <fstream>
#include <stdexcept>

#include "Processes.h"
#include "WinePrefix.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TWineTimer::TWineTimer(const std::string& display, const std::optional<std::string>& config,
                       const TOptions& options)
    : display_(display), xdotool_(display)
{
    // A copy, so the settings the program writes stay out of the package and of other runs.
    const fs::path program = folder_ / "program";
    fs::copy(KELVO_WINDOWS_PACKAGE, program, fs::copy_options::recursive);
    // No config means no file, even if the package brings one; an empty string gives an empty
    // file.
    if (config)
        std::ofstream(program / "config.ini", std::ios::binary | std::ios::trunc) << *config;
    else
        fs::remove(program / "config.ini");

    const fs::path fakeBin = folder_ / "fake-bin";
    fs::create_directory(fakeBin);
    std::ofstream(fakeBin / "xdg-open")
        << "#!/bin/sh\necho \"$@\" >> '" << (folder_ / "opened-pages").string() << "'\n";
    // Without the execute bit the PATH search would pass over this script and go on to a real
    // xdg-open.
    fs::permissions(fakeBin / "xdg-open", fs::perms::owner_all);

    // The first call to Shared() may build the whole prefix here. Removing a file that is not
    // there is no error.
    if (!options.countLeftBefore)
        fs::remove(fs::path(TWinePrefix::Shared(display_).LocalAppData()) / "kelvo-timer" / "count-state");
    std::vector<std::string> environment = TWinePrefix::Shared(display_).Environment();
    environment.insert(
        environment.end(),
        {"DISPLAY=" + display_, "PATH=" + fakeBin.string() + ":" + std::getenv("PATH"), "WAYLAND_DISPLAY="});
    if (options.recordSound) {
        sound_ = folder_ / "sound.raw";
        environment.push_back("SDL_AUDIODRIVER=disk");
        // SDL runs inside the Windows program, so it needs the Windows form of the path; Sound()
        // reads the same file by its Linux one.
        environment.push_back("SDL_DISKAUDIOFILE=" + TWinePrefix::WindowsPath(sound_.string()));
    } else {
        environment.push_back("SDL_AUDIODRIVER=dummy");
    }
    environment.insert(environment.end(), options.environment.begin(), options.environment.end());
    // Started in its own folder, as the shortcuts start it.
    std::vector<std::string> command = {"wine", (program / "kelvo-timer.exe").string()};
    command.insert(command.end(), options.arguments.begin(), options.arguments.end());
    // The log takes what Output() returns. On failure the constructor throws, and the destructor
    // then does not run.
    pid_ = Spawn(command, {environment, program.string(), (folder_ / "output.log").string()});
    if (pid_ == 0)
        throw std::runtime_error("cannot start wine");
}

TWineTimer::~TWineTimer()
{
    if (pid_ != 0)
        Kill();
    // Needed even after a normal exit, as Wine's desktop process outlives the program and would
    // stay on this display.
    TWinePrefix::Shared(display_).EndEverything();
}

bool TWineTimer::WaitForWindow()
{
    // The first start in a new prefix also takes in its fonts.
    window_ = xdotool_.WaitForWindow("kelvo-timer.exe", 180s);
    return !window_.empty();
}

void TWineTimer::Keys(const std::string& keys)
{
    // Keys go to whichever window has the focus, so the main one is given it first;
    // KeysToFocused() leaves it with a dialog or menu.
    xdotool_.Focus(window_);
    xdotool_.Keys(keys);
}

void TWineTimer::KeysToFocused(const std::string& keys)
{
    xdotool_.Keys(keys);
}

void TWineTimer::Click(int x, int y)
{
    xdotool_.Click(window_, x, y);
}

void TWineTimer::RightClick()
{
    xdotool_.Run("mousemove --window " + window_ + " 400 300 click 3");
}

void TWineTimer::MoveTo(int x, int y)
{
    // Desktop coordinates, not relative to a monitor. It returns without waiting for the window to
    // arrive, so callers poll for its place.
    xdotool_.Run("windowmove " + window_ + " " + std::to_string(x) + " " + std::to_string(y));
}

std::vector<std::string> TWineTimer::Windows() const
{
    // Wine names every window's class after the executable.
    return xdotool_.Windows("kelvo-timer.exe");
}

std::string TWineTimer::ConfigBytes() const
{
    return FileBytes(folder_ / "program" / "config.ini");
}

std::string TWineTimer::OpenedPages() const
{
    return FileBytes(folder_ / "opened-pages");
}

std::string TWineTimer::Output() const
{
    return FileBytes(folder_ / "output.log");
}

std::optional<int> TWineTimer::WaitForExit(std::chrono::milliseconds timeout)
{
    // The global function, not this method. On a timeout pid_ stays, so a later wait or Kill()
    // still works; after an exit it is cleared, since the system may reuse the number.
    const auto status = ::WaitForExit(pid_, timeout);
    if (status)
        pid_ = 0;
    return status;
}

// Call it only while pid_ is non-zero: kill() on 0 signals the caller's own process group. The
// wait afterwards reaps the child.
void TWineTimer::Kill()
{
    kill(pid_, SIGKILL);
    ::WaitForExit(pid_, 5s);
    pid_ = 0;
}

pid_t TWineTimer::ProgramPid() const
{
    // Wine gives each Windows process its command line, the program first.
    const std::string program = TWinePrefix::WindowsPath((folder_ / "program" / "kelvo-timer.exe").string());
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Only the all-digit names in /proc are processes.
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::string commandLine = FileBytes(entry.path() / "cmdline");
        // Arguments are separated by NUL bytes, so the comparison covers just the first one and
        // any options after it do not matter. The path lies in this run's own folder, which tells
        // it from another copy.
        if (commandLine.compare(0, commandLine.find('\0'), program) == 0)
            return static_cast<pid_t>(std::stol(name));
    }
    return 0;
}

TRecording TWineTimer::Sound()
{
    if (sound_.empty())
        throw std::logic_error("the timer was started without recording its sound");
    // Until the output is closed: the file stops growing.
    std::uintmax_t size = 0;
    auto unchangedSince = std::chrono::steady_clock::now();
    PollUntil(
        [&] {
            std::error_code ignored;
            const std::uintmax_t now = fs::file_size(sound_, ignored);
            if (now != size) {
                size = now;
                unchangedSince = std::chrono::steady_clock::now();
            }
            // Done once the size has stood still for over 500 ms: with the last growth at 2.0 s, a
            // look at 2.4 s goes on and one at 2.6 s ends it. An empty file does not count as
            // done. After 10 s the recording is loaded as it stands.
            return size > 0 && std::chrono::steady_clock::now() - unchangedSince > 500ms;
        },
        10s);
    return TRecording::Load(sound_);
}
