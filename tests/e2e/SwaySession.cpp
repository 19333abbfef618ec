// sway 1.7 on wlroots' headless backend. Keys come from wtype (a virtual
// keyboard), pictures from grim.
#include <fstream>
#include <stdexcept>

#include "Compositors.h"

using namespace std::chrono_literals;

namespace {

// The constructor returns only once sway has a socket and WaitUntilShown has succeeded. Every
// client tool started later gets that socket through ClientEnvironment().
class TSwaySession : public TWaylandSession {
public:
    TSwaySession()
    {
        const std::string config = (User().Home() / "config").string();
        // No bar and no XWayland: the output is the program's alone.
        std::ofstream(config) << "xwayland disable\n"
                                 "output HEADLESS-1 resolution 1920x1080 position 0 0\n";
        // The temporary stream closes at the end of its statement, so the configuration is
        // complete on disk before sway reads it.
        User().Own(config);
        pid_ = User().Spawn({"sway", "--config", config},
                            {"WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman"},
                            (User().Home() / "sway.log").string());
        // A pid of 0 skips both waits. The poll stores the socket name as it tests it, so socket_
        // is set before WaitUntilShown runs.
        if (pid_ == 0 || !PollUntil([this] { return !(socket_ = User().WaylandSocket()).empty(); }, 10s) ||
            !WaitUntilShown(10s)) {
            // A constructor that throws gets no destructor call, so sway has to be stopped here.
            Stop(pid_, 2s);
            throw std::runtime_error("sway did not start: " + FileBytes(User().Home() / "sway.log"));
        }
    }
    ~TSwaySession() override { Stop(pid_, 5s); }
    TSwaySession(const TSwaySession&) = delete;
    TSwaySession& operator=(const TSwaySession&) = delete;

    std::vector<std::string> ClientEnvironment() const override { return {"WAYLAND_DISPLAY=" + socket_}; }

    QImage Screenshot() const override
    {
        const std::filesystem::path file = User().Home() / "screenshot.png";
        // With the old picture gone, an earlier shot cannot be taken for the new one.
        std::filesystem::remove(file);
        if (!User().Run({"grim", "-o", "HEADLESS-1", file.string()}, ClientEnvironment(), 10s))
            return {};
        // A file that cannot be read gives a null image, just as a failed grim does above.
        return QImage(QString::fromStdString(file.string()));
    }

    void Keys(const std::vector<std::string>& keys) const override
    {
        // Without the delay the first key is lost: the client binds the
        // virtual keyboard only once it appears.
        std::vector<std::string> command = {"wtype", "-s", "300"};
        // Each key gets its own -k: {"F1", "Escape"} becomes wtype -s 300 -k F1 -k Escape.
        for (const std::string& key : keys) {
            command.push_back("-k");
            command.push_back(key);
        }
        User().Run(command, ClientEnvironment(), 10s);
    }

private:
    pid_t pid_ = 0;
    std::string socket_;
};

} // namespace

std::string MissingSwayPrerequisite()
{
    // Names the first tool not found; an empty string means all three are there.
    for (const char* tool : {"sway", "grim", "wtype"})
        if (!OnPath(tool))
            return std::string(tool) + " is not installed (" + tool + ")";
    return {};
}

std::unique_ptr<TWaylandSession> StartSway()
{
    return std::make_unique<TSwaySession>();
}
