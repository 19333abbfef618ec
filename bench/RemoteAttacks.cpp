#include "RemoteAttacks.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <poll.h>
#include <thread>
#include <unistd.h>

#include "Attacks.h"
#include "LiveViewers.h"

namespace {

using namespace std::chrono_literals;

constexpr qint64 MiB = 1024 * 1024;
// One address's try at crowding everyone out.
constexpr int Crowd = 63;
constexpr auto CrowdHeld = 1s;
// As many heads as one address may have open, a byte each per step.
constexpr int Trickles = 8;
constexpr auto TrickleStep = 50ms;
constexpr auto TrickleGivesUpAfter = 30s;
constexpr int CommandsPerFlood = 30;

// Connections from 127.0.0.1, held for a moment, all at once.
void CrowdOut(quint16 port)
{
    std::vector<std::unique_ptr<TRawClient>> crowd;
    for (int i = 0; i < Crowd; ++i)
        crowd.push_back(std::make_unique<TRawClient>(port));
    std::this_thread::sleep_for(CrowdHeld);
}

// Request heads a byte at a time, longer than the server waits for one.
void Trickle(quint16 port)
{
    const QByteArray head =
        "GET / HTTP/1.1\r\n" + HostLine(port) + "X-Slow: " + QByteArray(2000, 's') + "\r\n\r\n";
    std::vector<std::unique_ptr<TRawClient>> clients;
    for (int i = 0; i < Trickles; ++i)
        clients.push_back(std::make_unique<TRawClient>(port));
    std::vector<bool> open(Trickles, true);
    const auto giveUp = std::chrono::steady_clock::now() + TrickleGivesUpAfter;
    for (qsizetype next = 0; next < head.size() && std::chrono::steady_clock::now() < giveUp; ++next) {
        bool any = false;
        for (int i = 0; i < Trickles; ++i) {
            open[i] = open[i] && clients[i]->Send(head.mid(next, 1));
            any = any || open[i];
        }
        if (!any)
            return;
        std::this_thread::sleep_for(TrickleStep);
    }
}

// Asks for a page over and over and never reads the answers.
void NeverRead(quint16 port)
{
    TRawClient reader(port, 4096);
    reader.SendRepeated("GET /remote.css HTTP/1.1\r\n" + HostLine(port) + "\r\n", 4 * MiB);
}

// Pipelined commands without the key, which a student does not have.
void FloodCommands(quint16 port)
{
    const QByteArray body = R"({"key":"00000000000000000000000000000000","command":"start","text":""})";
    const QByteArray request =
        "POST /command HTTP/1.1\r\n" + HostLine(port) +
        "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    TRawClient flood(port);
    if (flood.Send(request.repeated(CommandsPerFlood)))
        flood.ReadHead();
}

bool StdinClosed()
{
    pollfd input{STDIN_FILENO, POLLIN, 0};
    char byte = 0;
    return poll(&input, 1, 0) > 0 && read(STDIN_FILENO, &byte, 1) <= 0;
}

} // namespace

std::vector<TRemoteAttack> RemoteAttacks()
{
    std::vector<TRemoteAttack> attacks;
    for (const TAttack& huge : HugeMessageAttacks())
        attacks.push_back({huge.name, [huge](quint16 port) { RunAttack(huge, port); }});
    attacks.push_back({"63 connections from one address, again each second", CrowdOut});
    attacks.push_back({"8 request heads trickled, a byte per 50 ms each", Trickle});
    attacks.push_back({"a client that never reads", NeverRead});
    attacks.push_back({"a flood of commands without the key", FloodCommands});
    return attacks;
}

int RunRemoteAttack(const TRemoteAttack& attack, quint16 port)
{
    std::printf("attacking\n");
    std::fflush(stdout);
    int rounds = 0;
    while (!StdinClosed()) {
        attack.round(port);
        ++rounds;
    }
    std::printf("rounds %d\n", rounds);
    return EXIT_SUCCESS;
}
