// Weston 10 with its desktop shell. Its headless backend has no seat (no
// keyboard at all), so it runs on its X11 backend in an X server of its own,
// whose keyboard xdotool presses; pictures come from weston-screenshooter,
// which Weston serves only when started with --debug.
#include <stdexcept>

#include "Compositors.h"
#include "Xdotool.h"
#include "Xvfb.h"

using namespace std::chrono_literals;

namespace {

// Room around the 1920 x 1080 output for the frame of Weston's X window.
constexpr int ServerWidth = 2000;
constexpr int ServerHeight = 1200;
const std::string Socket = "wayland-0";

class TWestonSession : public TWaylandSession {
public:
    TWestonSession() : server_(ServerWidth, ServerHeight), xdotool_(server_.Name())
    {
        pid_ = User().Spawn({"weston", "--backend=x11-backend.so", "--use-pixman", "--width=1920", "--height=1080",
                             "--socket=" + Socket, "--debug"},
                            {"DISPLAY=" + server_.Name()}, (User().Home() / "weston.log").string());
        if (pid_ == 0 || !WaitUntilShown(10s)) {
            Stop(pid_, 2s);
            throw std::runtime_error("weston did not start: " + FileBytes(User().Home() / "weston.log"));
        }
    }
    ~TWestonSession() override { Stop(pid_, 5s); }
    TWestonSession(const TWestonSession&) = delete;
    TWestonSession& operator=(const TWestonSession&) = delete;

    std::vector<std::string> ClientEnvironment() const override { return {"WAYLAND_DISPLAY=" + Socket}; }

    QImage Screenshot() const override
    {
        // It writes wayland-screenshot-<time>.png into the folder it runs in.
        ClearScreenshots();
        if (!User().Run({"weston-screenshooter"}, ClientEnvironment(), 10s))
            return {};
        QImage shot;
        for (const std::filesystem::path& file : Screenshots())
            shot = QImage(QString::fromStdString(file.string()));
        ClearScreenshots();
        return shot;
    }

    void Keys(const std::vector<std::string>& keys) const override
    {
        xdotool_.Run("search --name \"Weston Compositor\" windowfocus --sync");
        std::string names;
        for (const std::string& key : keys)
            names += key + " ";
        xdotool_.Keys(names);
    }

private:
    std::vector<std::filesystem::path> Screenshots() const
    {
        std::vector<std::filesystem::path> files;
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(User().Home()))
            if (entry.path().filename().string().rfind("wayland-screenshot-", 0) == 0)
                files.push_back(entry.path());
        return files;
    }

    void ClearScreenshots() const
    {
        for (const std::filesystem::path& file : Screenshots())
            std::filesystem::remove(file);
    }

    TXvfb server_;
    TXdotool xdotool_;
    pid_t pid_ = 0;
};

} // namespace

std::string MissingWestonPrerequisite()
{
    if (!OnPath("weston") || !OnPath("weston-screenshooter"))
        return "weston is not installed (weston)";
    return TXvfb::MissingPrerequisite();
}

std::unique_ptr<TWaylandSession> StartWeston()
{
    return std::make_unique<TWestonSession>();
}
