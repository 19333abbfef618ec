#include "TimerProcess.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <signal.h>
#include <stdlib.h>

#include "Processes.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const char* const RuntimeFiles[] = {"kelvo-timer", "kelvo-timer-guardian", "1.wav", "2.mp3", "3.mp3"};

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}

TTimerProcess::TTimerProcess(const std::string& display, const std::optional<std::string>& config,
                             bool recordSound)
    : display_(display)
{
    std::string pattern = (fs::temp_directory_path() / "kelvo-e2e-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a folder for the program");
    folder_ = pattern;
    for (const char* file : RuntimeFiles)
        fs::copy_file(fs::path(KELVO_RUNTIME_DIR) / file, fs::path(folder_) / file);
    if (config)
        std::ofstream(fs::path(folder_) / "config.ini", std::ios::binary) << *config;

    const fs::path fakeBin = fs::path(folder_) / "fake-bin";
    fs::create_directory(fakeBin);
    std::ofstream(fakeBin / "xdg-open") << "#!/bin/sh\necho \"$@\" >> '" << folder_ << "/opened-pages'\n";
    fs::permissions(fakeBin / "xdg-open", fs::perms::owner_all);

    std::vector<std::string> environment = {
        "DISPLAY=" + display_,  "PATH=" + fakeBin.string() + ":" + std::getenv("PATH"),
        "QT_QPA_PLATFORM=xcb",  "WAYLAND_DISPLAY=",
        "XDG_SESSION_TYPE=x11", "XDG_CURRENT_DESKTOP=",
        "KDE_FULL_SESSION=",    "GNOME_DESKTOP_SESSION_ID="};
    if (recordSound) {
        environment.push_back("SDL_AUDIODRIVER=disk");
        environment.push_back("SDL_DISKAUDIOFILE=" + SoundFile());
    } else {
        environment.push_back("SDL_AUDIODRIVER=dummy");
    }
    pid_ = Spawn({folder_ + "/kelvo-timer"}, {environment, folder_, folder_ + "/output.log"});
    if (pid_ == 0)
        throw std::runtime_error("cannot start kelvo-timer");
}

TTimerProcess::~TTimerProcess()
{
    Stop(pid_, 5s);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

std::string TTimerProcess::Xdotool(const std::string& arguments) const
{
    return RunCommand("DISPLAY=" + display_ + " xdotool " + arguments + " 2>/dev/null");
}

bool TTimerProcess::WaitForWindow()
{
    return PollUntil(
        [this] {
            std::istringstream found(Xdotool("search --onlyvisible --classname kelvo-timer"));
            return static_cast<bool>(found >> window_);
        },
        15s);
}

void TTimerProcess::Keys(const std::string& keys)
{
    Xdotool("mousemove --window " + window_ + " 30 15");
    Xdotool("windowfocus --sync " + window_);
    Xdotool("key --delay 80 " + keys);
}

void TTimerProcess::RightClick()
{
    Xdotool("mousemove --window " + window_ + " 400 300 click 3");
}

void TTimerProcess::Signal(int signal)
{
    kill(pid_, signal);
}

std::optional<int> TTimerProcess::WaitForExit(std::chrono::milliseconds timeout)
{
    const auto status = ::WaitForExit(pid_, timeout);
    if (status)
        pid_ = 0;
    return status;
}

std::string TTimerProcess::OpenedPages() const
{
    return ReadFile(fs::path(folder_) / "opened-pages");
}

std::string TTimerProcess::SoundFile() const
{
    return folder_ + "/sound.raw";
}

std::string TTimerProcess::Output() const
{
    return ReadFile(fs::path(folder_) / "output.log");
}
