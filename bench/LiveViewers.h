#pragma once

#include <QtGlobal>
#include <cstdint>

// Viewers of the event stream /live as the page is one: each from a
// loopback address of its own (one machine per classroom, so no
// per-address cap applies). Lines on stdout:
//   "ready <n>"                 once every viewer has its first state,
//   "open <n>"                  when stdin closes, the viewers still connected,
//   "<digits> <first ns> <last ns> <viewers>"
//                               per digits text: when the first and the last
//                               viewer to see it had it (steady clock), and
//                               how many did.
int RunLiveViewers(quint16 port, int viewers);

// When the first and the last viewer to see a digits text had it, and how
// many did.
struct TArrival {
    std::int64_t first = 0;
    std::int64_t last = 0;
    int viewers = 0;
};

// The loopback address viewer `index` connects from: 127.0.1.1 onwards.
quint32 ViewerAddress(int index);
