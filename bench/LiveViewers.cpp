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

using namespace std::chrono_literals;

constexpr auto KeepAliveEvery = 20s;
const QByteArray KeepAlive = "ping";

std::int64_t Stamp()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(TBenchClock::now().time_since_epoch()).count();
}

struct TViewer {
    int fd = -1;
    QByteArray pending;
    std::set<std::string> seen;
    bool open = true;
};

// The payloads of the whole frames at the front of `bytes` (the server's
// frames are not masked); a close frame closes the viewer.
std::vector<QByteArray> TakeFrames(TViewer& viewer)
{
    std::vector<QByteArray> texts;
    QByteArray& bytes = viewer.pending;
    for (;;) {
        if (bytes.size() < 2)
            return texts;
        const auto* head = reinterpret_cast<const uchar*>(bytes.constData());
        qsizetype offset = 2;
        quint64 length = head[1] & 0x7f;
        if (length == 126) {
            if (bytes.size() < 4)
                return texts;
            length = qFromBigEndian<quint16>(head + 2);
            offset = 4;
        } else if (length == 127) {
            if (bytes.size() < 10)
                return texts;
            length = qFromBigEndian<quint64>(head + 2);
            offset = 10;
        }
        if (static_cast<quint64>(bytes.size() - offset) < length)
            return texts;
        const int opcode = head[0] & 0x0f;
        if (opcode == 0x1)
            texts.push_back(bytes.mid(offset, static_cast<qsizetype>(length)));
        else if (opcode == 0x8)
            viewer.open = false;
        bytes.remove(0, offset + static_cast<qsizetype>(length));
    }
}

// Connected from its own address, upgraded, non-blocking; -1 when refused.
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
    if (bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0 &&
        connect(fd, reinterpret_cast<const sockaddr*>(&server), sizeof server) == 0 &&
        send(fd, LiveUpgrade.constData(), static_cast<std::size_t>(LiveUpgrade.size()), MSG_NOSIGNAL) ==
            LiveUpgrade.size()) {
        char buffer[4096];
        ssize_t got = 0;
        while (!answer.contains("\r\n\r\n") && (got = recv(fd, buffer, sizeof buffer, 0)) > 0)
            answer.append(buffer, got);
    }
    const qsizetype end = answer.indexOf("\r\n\r\n");
    if (!answer.startsWith("HTTP/1.1 101") || end < 0) {
        close(fd);
        return -1;
    }
    afterHead = answer.mid(end + 4);
    const timeval none{0, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &none, sizeof none);
    return fd;
}

} // namespace

quint32 ViewerAddress(int index)
{
    return 0x7f000101 + static_cast<quint32>(index);
}

QByteArray ClientTextFrame(const QByteArray& text)
{
    // Short texts only: the length fits the first byte.
    const char mask[4] = {0x12, 0x34, 0x56, 0x78};
    QByteArray frame;
    frame += static_cast<char>(0x81);
    frame += static_cast<char>(0x80 | text.size());
    frame.append(mask, 4);
    for (qsizetype i = 0; i < text.size(); ++i)
        frame += static_cast<char>(text[i] ^ mask[i % 4]);
    return frame;
}

int RunLiveViewers(quint16 port, int count)
{
    const int poll = epoll_create1(EPOLL_CLOEXEC);
    epoll_event input{EPOLLIN, {}};
    input.data.fd = -1;
    epoll_ctl(poll, EPOLL_CTL_ADD, STDIN_FILENO, &input);

    std::vector<TViewer> viewers(static_cast<std::size_t>(count));
    std::map<std::string, TArrival> arrivals;
    int greeted = 0;
    const auto receive = [&](TViewer& viewer, std::int64_t at) {
        for (const QByteArray& text : TakeFrames(viewer)) {
            const std::string digits =
                QJsonDocument::fromJson(text).object().value(QStringLiteral("digits")).toString().toStdString();
            if (viewer.seen.empty() && ++greeted == count) {
                std::printf("ready %d\n", count);
                std::fflush(stdout);
            }
            // The clock may change while the digits stay: the first arrival counts.
            if (!viewer.seen.insert(digits).second)
                continue;
            TArrival& arrival = arrivals[digits];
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
        receive(viewer, Stamp());
    }

    auto nextKeepAlive = TBenchClock::now() + KeepAliveEvery;
    std::vector<epoll_event> events(static_cast<std::size_t>(count) + 1);
    for (bool going = true; going;) {
        const auto wait =
            std::chrono::duration_cast<std::chrono::milliseconds>(nextKeepAlive - TBenchClock::now());
        const int ready = epoll_wait(poll, events.data(), static_cast<int>(events.size()),
                                     static_cast<int>(std::max<std::int64_t>(wait.count(), 0)));
        const std::int64_t at = Stamp();
        for (int e = 0; e < ready; ++e) {
            const int index = events[static_cast<std::size_t>(e)].data.fd;
            char buffer[4096];
            if (index < 0) {
                going = read(STDIN_FILENO, buffer, sizeof buffer) > 0;
                continue;
            }
            TViewer& viewer = viewers[static_cast<std::size_t>(index)];
            const ssize_t got = recv(viewer.fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got > 0) {
                viewer.pending.append(buffer, got);
                receive(viewer, at);
            }
            if (got == 0 || !viewer.open) {
                viewer.open = false;
                epoll_ctl(poll, EPOLL_CTL_DEL, viewer.fd, nullptr);
            }
        }
        if (TBenchClock::now() >= nextKeepAlive) {
            const QByteArray frame = ClientTextFrame(KeepAlive);
            for (const TViewer& viewer : viewers)
                if (viewer.open)
                    send(viewer.fd, frame.constData(), static_cast<std::size_t>(frame.size()), MSG_NOSIGNAL);
            nextKeepAlive += KeepAliveEvery;
        }
    }
    int open = 0;
    for (const TViewer& viewer : viewers) {
        open += viewer.open ? 1 : 0;
        close(viewer.fd);
    }
    std::printf("open %d\n", open);
    for (const auto& [digits, arrival] : arrivals)
        std::printf("%s %lld %lld %d\n", digits.c_str(), static_cast<long long>(arrival.first),
                    static_cast<long long>(arrival.last), arrival.viewers);
    close(poll);
    return EXIT_SUCCESS;
}
