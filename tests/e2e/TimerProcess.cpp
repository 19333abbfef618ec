/*
 * Runs the program as a child process with a prepared environment, drives it through xdotool and
 * reads back the files it leaves in its folder. WaitForWindow must succeed before Keys, Click or
 * RightClick, because they aim at the window id it stores. The process id is shared by Signal,
 * WaitForExit and the destructor, and becomes 0 once an exit status has been collected.
 */
#include "TimerProcess.h"

#include <stdexcept>

#include <signal.h>

#include "Processes.h"

using namespace std::chrono_literals;

namespace {

const std::vector<std::string> RuntimeFiles = {"kelvo-timer", "kelvo-timer-guardian", "1.wav", "2.mp3", "3.mp3"};

}

TTimerProcess::TTimerProcess(const std::string& display, const std::optional<std::string>& config,
                             bool recordSound, const std::vector<std::string>& arguments,
                             const std::vector<std::string>& extraEnvironment)
    : display_(display), xdotool_(display), folder_(RuntimeFiles, config)
{
    // The empty values show the program neither a Wayland display nor a desktop session, whatever
    // desktop the tests are started from.
    std::vector<std::string> environment = {
        "DISPLAY=" + display_,  folder_.RecordOpenedPages(), "QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY=",
        "XDG_SESSION_TYPE=x11", "XDG_CURRENT_DESKTOP=",      "KDE_FULL_SESSION=",   "GNOME_DESKTOP_SESSION_ID="};
    if (recordSound) {
        environment.push_back("SDL_AUDIODRIVER=disk");
        sound_ = std::make_unique<TDiskAudioCapture>(folder_ / "sound.raw");
        environment.push_back("SDL_DISKAUDIOFILE=" + sound_->Path().string());
    } else {
        environment.push_back("SDL_AUDIODRIVER=dummy");
    }
    // The user's configuration folder (the remote key, the running count's
    // state) is the run's own unless the test names one: never the machine's.
    environment.push_back("XDG_CONFIG_HOME=" + (folder_ / "config").string());
    // Added last, so a caller's entry follows the default of the same name, as
    // SDL_AUDIODRIVER=pulseaudio follows dummy in the sound server tests.
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<std::string> argv = {(folder_ / "kelvo-timer").string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    pid_ = Spawn(argv, {environment, folder_.Path().string(), (folder_ / "output.log").string()});
    if (pid_ == 0)
        throw std::runtime_error("cannot start kelvo-timer");
}

TTimerProcess::~TTimerProcess()
{
    Stop(pid_, 5s);
}

bool TTimerProcess::WaitForWindow()
{
    // Stays empty when the time runs out, which is what the result reports.
    window_ = xdotool_.WaitForWindow("kelvo-timer", 15s);
    return !window_.empty();
}

void TTimerProcess::Keys(const std::string& keys)
{
    xdotool_.Run("mousemove --window " + window_ + " 30 15");
    xdotool_.Focus(window_);
    xdotool_.Keys(keys);
}

void TTimerProcess::KeysToFocused(const std::string& keys)
{
    xdotool_.Keys(keys);
}

void TTimerProcess::Click(int x, int y)
{
    xdotool_.Click(window_, x, y);
}

std::vector<std::string> TTimerProcess::Windows() const
{
    return xdotool_.Windows("kelvo-timer");
}

std::string TTimerProcess::ConfigBytes() const
{
    return FileBytes(ConfigPath());
}

std::string TTimerProcess::ConfigPath() const
{
    return (folder_ / "config.ini").string();
}

void TTimerProcess::RightClick()
{
    xdotool_.Run("mousemove --window " + window_ + " 400 300 click 3");
}

void TTimerProcess::Signal(int signal)
{
    // Call this only before WaitForExit has returned a status: pid_ is 0 afterwards, and kill()
    // takes 0 to mean the caller's own process group.
    kill(pid_, signal);
}

std::optional<int> TTimerProcess::WaitForExit(std::chrono::milliseconds timeout)
{
    // The :: picks the free function; without it the name would find this method.
    const auto status = ::WaitForExit(pid_, timeout);
    // Once collected, the id may be given to another process, so the destructor must not stop it.
    // After a timeout pid_ is kept, and the wait can be repeated.
    if (status)
        pid_ = 0;
    return status;
}

std::string TTimerProcess::OpenedPages() const
{
    return folder_.OpenedPages();
}

TRecording TTimerProcess::Sound()
{
    // The capture exists only when the constructor was given recordSound.
    if (!sound_)
        throw std::logic_error("the timer was started without recording its sound");
    return sound_->Recording();
}

std::string TTimerProcess::Output() const
{
    return FileBytes(folder_ / "output.log");
}
