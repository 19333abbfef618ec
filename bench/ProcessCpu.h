#pragma once

#include <sys/types.h>

// A running process's user and system CPU so far, all its threads, those
// already ended included; from /proc, so in clock ticks (10 ms steps).
double CpuSecondsSoFar(pid_t pid);
