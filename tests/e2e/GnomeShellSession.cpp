// GNOME Shell 43 headless on virtual monitors (one unless told more), with session and system
// buses of its own (the machine may have no system bus; the shell ends
// without one). Pictures and keys go through the shell's own D-Bus services
// (kelvo_gnome_shell_remote).
#include <cstdio>
#include <stdexcept>

#include "Compositors.h"

// After Qt's headers, whose names Xlib's macros would take.
#include <X11/Xlib.h>

using namespace std::chrono_literals;

namespace {

// The shell starts in the overview, which covers the windows.
const std::vector<std::string> LeaveOverview = {"Escape"};

// A bus for the user, listening on a socket in the user's runtime folder.
class TUserBus {
public:
    TUserBus(const TWaylandUser& user, const std::string& name) : socket_(user.RuntimeFolder() / name)
    {
        pid_ = user.Spawn(
            {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + socket_.string()},
            {});
        if (pid_ == 0 || !PollUntil([this] { return std::filesystem::exists(socket_); }, 10s))
            throw std::runtime_error("dbus-daemon did not start for the shell");
    }
    ~TUserBus() { Stop(pid_, 5s); }
    TUserBus(const TUserBus&) = delete;
    TUserBus& operator=(const TUserBus&) = delete;

    std::string Address() const { return "unix:path=" + socket_.string(); }

private:
    std::filesystem::path socket_;
    pid_t pid_ = 0;
};

class TGnomeShellSession : public TWaylandSession {
public:
    explicit TGnomeShellSession(const std::vector<std::string>& monitors)
        : session_(User(), "session-bus"), system_(User(), "system-bus"), remote_(User().Home() / "remote")
    {
        // A copy the user may run wherever the build tree is (root's home, say).
        std::filesystem::copy_file(KELVO_GNOME_SHELL_REMOTE, remote_);
        User().Own(remote_);
        std::vector<std::string> command = {"gnome-shell", "--headless", "--wayland"};
        for (const std::string& size : monitors) {
            command.emplace_back("--virtual-monitor");
            command.push_back(size);
        }
        pid_ = User().Spawn(
            command,
            {"DBUS_SESSION_BUS_ADDRESS=" + session_.Address(), "DBUS_SYSTEM_BUS_ADDRESS=" + system_.Address()},
            (User().Home() / "gnome-shell.log").string());
        if (pid_ == 0 || !PollUntil([this] { return !(socket_ = User().WaylandSocket()).empty(); }, 20s) ||
            !WaitUntilShown(20s)) {
            Stop(pid_, 2s);
            throw std::runtime_error("gnome-shell did not start: " + FileBytes(User().Home() / "gnome-shell.log"));
        }
        Keys(LeaveOverview);
    }
    ~TGnomeShellSession() override { Stop(pid_, 10s); }
    TGnomeShellSession(const TGnomeShellSession&) = delete;
    TGnomeShellSession& operator=(const TGnomeShellSession&) = delete;

    std::vector<std::string> ClientEnvironment() const override
    {
        return {"WAYLAND_DISPLAY=" + socket_, "DBUS_SESSION_BUS_ADDRESS=" + session_.Address(),
                "XDG_CURRENT_DESKTOP=GNOME"};
    }

    QImage Screenshot() const override
    {
        const std::filesystem::path file = User().Home() / "screenshot.png";
        std::filesystem::remove(file);
        if (!User().Run({remote_.string(), "screenshot", file.string()}, ClientEnvironment(), 10s))
            return {};
        return QImage(QString::fromStdString(file.string()));
    }

    void Keys(const std::vector<std::string>& keys) const override
    {
        std::vector<std::string> command = {remote_.string(), "keys"};
        for (const std::string& key : keys) {
            char keysym[16];
            std::snprintf(keysym, sizeof keysym, "0x%lx", XStringToKeysym(key.c_str()));
            command.emplace_back(keysym);
        }
        User().Run(command, ClientEnvironment(), 10s);
    }

private:
    TUserBus session_;
    TUserBus system_;
    std::filesystem::path remote_;
    pid_t pid_ = 0;
    std::string socket_;
};

} // namespace

std::string MissingGnomeShellPrerequisite()
{
    if (!OnPath("gnome-shell"))
        return "gnome-shell is not installed (gnome-shell)";
    if (!OnPath("dbus-daemon"))
        return "dbus-daemon is not installed (dbus-daemon)";
    return {};
}

std::unique_ptr<TWaylandSession> StartGnomeShell()
{
    return StartGnomeShellOn({"1920x1080"});
}

std::unique_ptr<TWaylandSession> StartGnomeShellOn(const std::vector<std::string>& monitors)
{
    return std::make_unique<TGnomeShellSession>(monitors);
}
