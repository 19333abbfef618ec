/*
 * Runs a private pulseaudio process and steers it with the pactl command line tool. The
 * constructor spawns the daemon and blocks until it answers; after that, queries and changes go
 * through Pactl, which points a fresh pactl at this server's own socket and returns what it
 * printed. Rows and Columns cut that text into fields, which the methods pick out by position. The
 * object keeps no copy of the server's state, so an answer holds only for the moment of its call.
 */
#include "PulseServer.h"

#include <sys/stat.h>

#include <chrono>
#include <map>
#include <sstream>
#include <stdexcept>

#include "Processes.h"

namespace {

using namespace std::chrono_literals;

constexpr auto StartTimeout = 10s;
constexpr auto StopTimeout = 5s;

// The columns of one line of `pactl list short ...`.
std::vector<std::string> Columns(const std::string& line)
{
    std::vector<std::string> columns;
    std::istringstream in(line);
    for (std::string column; std::getline(in, column, '\t');)
        columns.push_back(column);
    return columns;
}

std::vector<std::vector<std::string>> Rows(const std::string& listing)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(listing);
    for (std::string line; std::getline(in, line);)
        rows.push_back(Columns(line));
    return rows;
}

} // namespace

TPulseServer::TPulseServer()
{
    const std::string runtime = (folder_ / "run").string();
    std::filesystem::create_directory(runtime);
    // create_directory leaves the mode to the umask, while a runtime directory has to be closed to
    // everyone but its owner.
    chmod(runtime.c_str(), 0700);
    std::filesystem::create_directory(folder_ / "home");
    pid_ = Spawn({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                  "--disable-shm=yes", "--log-target=stderr",
                  "--load=module-native-protocol-unix auth-anonymous=1 socket=" + runtime + "/native",
                  "--load=module-null-sink sink_name=speakers", "--load=module-null-sink sink_name=projector"},
                 {{"XDG_RUNTIME_DIR=" + runtime, "HOME=" + (folder_ / "home").string()},
                  folder_.Path().string(),
                  (folder_ / "pulseaudio.log").string()});
    // A spawned process is not yet a listening one. Once the server itself names speakers as its
    // default, the socket answers and the sink is loaded, so callers can use both at once.
    if (pid_ == 0 ||
        !PollUntil([this] { return Pactl("info").find("Default Sink: speakers") != std::string::npos; },
                   StartTimeout))
        throw std::runtime_error("pulseaudio did not start: " + FileBytes(folder_ / "pulseaudio.log"));
}

TPulseServer::~TPulseServer()
{
    if (pid_ != 0)
        Stop(pid_, StopTimeout);
}

std::string TPulseServer::Address() const
{
    return "unix:" + (folder_ / "run" / "native").string();
}

std::vector<std::string> TPulseServer::StreamSinks() const
{
    std::map<std::string, std::string> sinkNames;
    for (const auto& sink : Rows(Pactl("list short sinks"))) {
        if (sink.size() > 1)
            sinkNames[sink[0]] = sink[1];
    }
    std::vector<std::string> sinks;
    for (const auto& input : Rows(Pactl("list short sink-inputs"))) {
        // Column 1 of a stream is the index of its sink, which is column 0 in the list of sinks:
        // with a sink row "1, projector", a stream on 1 gives "projector". The two lists come from
        // separate calls, so an index unknown to the first becomes "sink #1" and is not lost.
        if (input.size() > 1)
            sinks.push_back(sinkNames.count(input[1]) ? sinkNames[input[1]] : "sink #" + input[1]);
    }
    return sinks;
}

bool TPulseServer::AnyStream() const
{
    return !Pactl("list short sink-inputs").empty();
}

void TPulseServer::SetDefaultSink(const std::string& sink) const
{
    Pactl("set-default-sink " + sink);
}

void TPulseServer::RemoveSink(const std::string& sink) const
{
    for (const auto& module : Rows(Pactl("list short modules"))) {
        // Column 2 holds the module's arguments and is compared whole, so it has to match the text
        // that the constructor passes to --load.
        if (module.size() > 2 && module[2] == "sink_name=" + sink)
            Pactl("unload-module " + module[0]);
    }
}

std::string TPulseServer::Pactl(const std::string& arguments) const
{
    // Error text is dropped because callers take whatever comes back for rows, and AnyStream takes
    // any text at all for a stream.
    return RunCommand("PULSE_SERVER=" + Address() + " pactl " + arguments + " 2>/dev/null");
}
