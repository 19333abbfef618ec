/*
 * Opens a number of event stream connections one after another, then waits on all of them in a
 * single epoll loop until stdin closes. Bytes gather per viewer until a blank line completes an
 * event; its digits text then goes into a table shared by all viewers, which keeps the earliest
 * and latest arrival and a count. The totals are printed only after the loop, so whoever starts
 * this has to wait for the ready line, let the count run, and then close stdin to get them.
 */
#include "LiveViewers.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <netinet/in.h>
#include <set>
#include <string>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "Attacks.h"
#include "TickRecorder.h"

namespace {

std::int64_t Stamp()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(TBenchClock::now().time_since_epoch()).count();
}

struct TViewer {
    int fd = -1;
    // Bytes received that do not yet make a whole event.
    QByteArray pending;
    std::set<std::string> seen;
    bool open = true;
};

// The data of the whole events at the front of the viewer's bytes.
std::vector<QByteArray> TakeEvents(TViewer& viewer)
{
    std::vector<QByteArray> events;
    QByteArray& bytes = viewer.pending;
    // Only complete events are taken: of "data: a", a blank line and "data: b", the first is
    // returned and the rest stays until a later recv completes it.
    for (qsizetype end = bytes.indexOf("\n\n"); end >= 0; end = bytes.indexOf("\n\n")) {
        for (const QByteArray& line : bytes.left(end).split('\n'))
            if (line.startsWith("data: "))
                events.push_back(line.mid(6));
        bytes.remove(0, end + 2);
    }
    return events;
}

// Connected from its own address, its stream begun, non-blocking; -1 when refused.
int OpenViewer(quint16 port, quint32 from, QByteArray& afterHead)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const timeval timeout{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = qToBigEndian(from);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = qToBigEndian(port);
    server.sin_addr.s_addr = qToBigEndian<quint32>(0x7f000001);
    QByteArray answer;
    const QByteArray request = LiveRequest(port);
    // Binding before connecting fixes the source address; the port stays 0, so the system picks
    // one.
    if (bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0 &&
        connect(fd, reinterpret_cast<const sockaddr*>(&server), sizeof server) == 0 &&
        send(fd, request.constData(), static_cast<std::size_t>(request.size()), MSG_NOSIGNAL) == request.size()) {
        char buffer[4096];
        ssize_t got = 0;
        while (!answer.contains("\r\n\r\n") && (got = recv(fd, buffer, sizeof buffer, 0)) > 0)
            answer.append(buffer, got);
    }
    const qsizetype end = answer.indexOf("\r\n\r\n");
    if (!answer.startsWith("HTTP/1.1 200") || end < 0) {
        close(fd);
        return -1;
    }
    // The last recv may have read past the head, so those bytes are handed on as the start of the
    // stream.
    afterHead = answer.mid(end + 4);
    // A zero timeout lifts the five-second limit that was meant for the head. The socket stays
    // blocking, and the main loop passes MSG_DONTWAIT instead.
    const timeval none{0, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &none, sizeof none);
    return fd;
}

} // namespace

quint32 ViewerAddress(int index)
{
    return 0x7f000101 + static_cast<quint32>(index);
}

int RunLiveViewers(quint16 port, int count)
{
    const int poll = epoll_create1(EPOLL_CLOEXEC);
    epoll_event input{EPOLLIN, {}};
    // The event data holds a viewer's index, not its descriptor, so -1 is free to mean stdin.
    input.data.fd = -1;
    epoll_ctl(poll, EPOLL_CTL_ADD, STDIN_FILENO, &input);

    std::vector<TViewer> viewers(static_cast<std::size_t>(count));
    std::map<std::string, TArrival> arrivals;
    int greeted = 0;
    const auto receive = [&](TViewer& viewer, std::int64_t at) {
        for (const QByteArray& text : TakeEvents(viewer)) {
            const std::string digits =
                QJsonDocument::fromJson(text).object().value(QStringLiteral("digits")).toString().toStdString();
            // An empty set means this is the viewer's first event, so each viewer is greeted once.
            if (viewer.seen.empty() && ++greeted == count) {
                std::printf("ready %d\n", count);
                std::fflush(stdout);
            }
            // The clock may change while the digits stay: the first arrival counts.
            if (!viewer.seen.insert(digits).second)
                continue;
            TArrival& arrival = arrivals[digits];
            // A new entry starts at 0, which std::min would keep for good; the viewer count tells
            // whether a first time is there yet.
            arrival.first = arrival.viewers == 0 ? at : std::min(arrival.first, at);
            arrival.last = std::max(arrival.last, at);
            ++arrival.viewers;
        }
    };
    for (int i = 0; i < count; ++i) {
        TViewer& viewer = viewers[static_cast<std::size_t>(i)];
        viewer.fd = OpenViewer(port, ViewerAddress(i), viewer.pending);
        if (viewer.fd < 0) {
            std::fprintf(stderr, "viewers: viewer %d was refused: %s\n", i, std::strerror(errno));
            return EXIT_FAILURE;
        }
        epoll_event event{EPOLLIN, {}};
        event.data.fd = i;
        epoll_ctl(poll, EPOLL_CTL_ADD, viewer.fd, &event);
        // Events that came along with the head are already out of the socket, so epoll would not
        // report them.
        receive(viewer, Stamp());
    }

    std::vector<epoll_event> events(static_cast<std::size_t>(count) + 1);
    for (bool going = true; going;) {
        const int ready = epoll_wait(poll, events.data(), static_cast<int>(events.size()), -1);
        // One stamp serves the whole batch, so the time spent parsing one viewer's events is not
        // added to the next one's arrival.
        const std::int64_t at = Stamp();
        for (int e = 0; e < ready; ++e) {
            const int index = events[static_cast<std::size_t>(e)].data.fd;
            char buffer[4096];
            if (index < 0) {
                // Input on stdin is read and ignored; its end stops the loop once the rest of this
                // batch is handled.
                going = read(STDIN_FILENO, buffer, sizeof buffer) > 0;
                continue;
            }
            TViewer& viewer = viewers[static_cast<std::size_t>(index)];
            const ssize_t got = recv(viewer.fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got > 0) {
                viewer.pending.append(buffer, got);
                receive(viewer, at);
            }
            if (got == 0) {
                viewer.open = false;
                // A socket closed by the server stays readable, so leaving it registered would
                // wake epoll_wait without end.
                epoll_ctl(poll, EPOLL_CTL_DEL, viewer.fd, nullptr);
            }
        }
    }
    int open = 0;
    for (const TViewer& viewer : viewers) {
        open += viewer.open ? 1 : 0;
        close(viewer.fd);
    }
    std::printf("open %d\n", open);
    // The map sorts by text, so "10" is printed before "9".
    for (const auto& [digits, arrival] : arrivals)
        std::printf("%s %lld %lld %d\n", digits.c_str(), static_cast<long long>(arrival.first),
                    static_cast<long long>(arrival.last), arrival.viewers);
    close(poll);
    return EXIT_SUCCESS;
}
