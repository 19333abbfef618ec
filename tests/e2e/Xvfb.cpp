#include "Xvfb.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>

#include "Files.h"
#include "Processes.h"
#include "XDisplays.h"

using namespace std::chrono_literals;

std::string TXvfb::MissingPrerequisite()
{
    if (!OnPath("Xvfb"))
        return "Xvfb is not installed (xvfb)";
    if (!OnPath("xdotool"))
        return "xdotool is not installed (xdotool)";
    return {};
}

namespace {

constexpr int StartAttempts = 3;

// The display number Xvfb wrote, once it wrote the whole line.
std::string DisplayNumber(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    return std::getline(in, line) && !in.eof() ? line : std::string();
}

} // namespace

TXvfb::TXvfb(int width, int height)
{
    for (int attempt = 0; attempt < StartAttempts; ++attempt)
        if (Start(width, height))
            return;
    throw std::runtime_error("Xvfb did not start");
}

// A server is ours once it named its display and takes connections there.
bool TXvfb::Start(int width, int height)
{
    // Xvfb picks a free display number and writes it to this file. Without
    // -noreset it resets whenever its last client leaves, and a client that
    // connects during the reset is refused: our own check below is such a
    // last client, just before the program connects.
    const TTempFolder scratch;
    const std::filesystem::path numberFile = scratch / "display";
    pid_ = Spawn({"sh", "-c",
                  "exec Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 " + std::to_string(width) + "x" +
                      std::to_string(height) + "x24 3>" + numberFile.string()});
    std::string number;
    if (PollUntil([&] { return !(number = DisplayNumber(numberFile)).empty(); }, 10s)) {
        name_ = ":" + number;
        if (PollUntil([this] { return kill(pid_, 0) == 0 && AcceptsClients(name_); }, 10s))
            return true;
    }
    Stop(pid_, 2s);
    return false;
}

TXvfb::~TXvfb()
{
    Stop(pid_, 5s);
}

QImage Screenshot(const std::string& name)
{
    Display* display = XOpenDisplay(name.c_str());
    if (!display)
        return {};
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* shot = XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    QImage image;
    if (shot) {
        image = QImage(attributes.width, attributes.height, QImage::Format_RGB32);
        for (int y = 0; y < attributes.height; ++y)
            for (int x = 0; x < attributes.width; ++x)
                image.setPixel(x, y, static_cast<QRgb>(XGetPixel(shot, x, y)));
        XDestroyImage(shot);
    }
    XCloseDisplay(display);
    return image;
}
