#pragma once

#include <string>

// What this process runs and holds, read from /proc/self.

// SDL names its audio threads "SDLAudioP<n>" (playback) and "SDLAudioC<n>".
int SdlAudioThreads();

// A kibibyte field of /proc/self/status: VmRSS now, VmHWM the peak since the
// last ResetPeakResident; -1 when missing.
long StatusKiB(const std::string& field);

void ResetPeakResident();
