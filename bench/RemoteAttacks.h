#pragma once

#include <QtGlobal>
#include <functional>
#include <string>
#include <vector>

// What a student's script keeps sending the remote server while a count
// runs: every attack the server has a limit for, each bounded in the
// connections it holds and the bytes it sends per round.
struct TRemoteAttack {
    std::string name;
    // One round against the port; returns once the server has cut it off.
    std::function<void(quint16 port)> round;
};

std::vector<TRemoteAttack> RemoteAttacks();

// The attack's process: "attacking" on stdout, then rounds one after
// another until stdin closes, then "rounds <n>".
int RunRemoteAttack(const TRemoteAttack& attack, quint16 port);
