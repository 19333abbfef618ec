// One laptop with IPv6 takes as many addresses of its network's /64 as it
// likes. Run inside a network namespace of its own (see CMakeLists.txt),
// where fd00:1::/64 and fd00:2::/64 are routed to loopback.
#include <QtEndian>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "RemoteFixture.h"

namespace {

using RemoteIpv6 = RemoteFixture;

// A client connected to [::1]:port from the address (of a prefix routed
// here); -1 when it cannot be.
int ClientFrom(const QHostAddress& from, quint16 port)
{
    const int fd = socket(AF_INET6, SOCK_STREAM, 0);
    const int on = 1;
    // The address is one of a routed prefix, not one given to an interface.
    setsockopt(fd, IPPROTO_IPV6, IPV6_FREEBIND, &on, sizeof on);
    const timeval timeout{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in6 local{};
    local.sin6_family = AF_INET6;
    const Q_IPV6ADDR bytes = from.toIPv6Address();
    std::memcpy(&local.sin6_addr, &bytes, sizeof bytes);
    sockaddr_in6 to{};
    to.sin6_family = AF_INET6;
    to.sin6_port = qToBigEndian(port);
    to.sin6_addr = in6addr_loopback;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// The head of the answer to the event stream's request.
QByteArray AskForStream(int fd, quint16 port)
{
    const QByteArray request =
        "GET /live HTTP/1.1\r\nHost: [::1]:" + QByteArray::number(port) + "\r\nAccept: text/event-stream\r\n\r\n";
    send(fd, request.constData(), static_cast<std::size_t>(request.size()), MSG_NOSIGNAL);
    QByteArray head;
    char byte = 0;
    while (!head.endsWith("\r\n\r\n") && recv(fd, &byte, 1, 0) == 1)
        head += byte;
    return head;
}

TEST_F(RemoteIpv6, ALaptopsPrivacyAddressesCountAsOneAndANewViewerStillGetsIn)
{
    Start();
    ASSERT_EQ(server->Listen(QHostAddress::LocalHostIPv6, 0), "");
    const quint16 port = server->Port();
    const int probe = ClientFrom(QHostAddress(QStringLiteral("fd00:1::1")), port);
    if (probe < 0)
        GTEST_SKIP() << "fd00:1::/64 is not routed here: run through ctest, in its network namespace";
    close(probe);

    // 600 addresses of one /64, a stream each.
    const int house = TConnectionLimits().maxConnections;
    std::vector<int> crowd;
    int streaming = 0;
    std::thread laptop([&] {
        for (int i = 0; i < house; ++i) {
            const int fd = ClientFrom(QHostAddress(QStringLiteral("fd00:1::%1").arg(i + 2, 0, 16)), port);
            if (fd < 0)
                continue;
            crowd.push_back(fd);
            streaming += AskForStream(fd, port).startsWith("HTTP/1.1 200");
        }
    });
    const TCadence cadence;
    std::atomic<bool> done{false};
    std::thread waiter([&] {
        laptop.join();
        done = true;
    });
    EXPECT_TRUE(WaitFor([&] { return done.load(); }, 120'000));
    waiter.join();
    EXPECT_EQ(streaming, TConnectionLimits().maxPerAddress) << "the /64 holds one laptop's share";

    // Another laptop's prefix, and this machine's own browser, get in.
    const int newcomer = ClientFrom(QHostAddress(QStringLiteral("fd00:2::1")), port);
    ASSERT_GE(newcomer, 0);
    EXPECT_TRUE(AskForStream(newcomer, port).startsWith("HTTP/1.1 200"));
    close(newcomer);
    EXPECT_LT(cadence.WorstGap(), TCadence::Period + TCadence::Slack);
    for (const int fd : crowd)
        close(fd);
}

} // namespace
