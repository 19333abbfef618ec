#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "countdown/Cue.h"
#include "sound/CuePlayer.h"

// Plays the countdown's cues. Open checks the audio device and opens the
// three files by bare name from the current directory; a device that does
// not start is reported once through showMessage, a missing or broken file
// only makes its cue silent. Later, a device that fails or goes away only
// makes cues silent until one opens again.
class TSoundCues : public TCuePlayer {
public:
    TSoundCues() = default;
    TSoundCues(const TSoundCues&) = delete;
    TSoundCues& operator=(const TSoundCues&) = delete;
    ~TSoundCues() override;

    void Open(void* windowHandle, const TMessageFn& showMessage) override;
    // Restarts the cue from its beginning; different cues mix.
    void Play(TCue cue) override;
    // Without a device, without any cue file that opened, or after Close,
    // does nothing.
    void KeepReady(bool ready) override;
    // Releases the device and every sound; later calls do nothing.
    void Close() override;

private:
    static constexpr std::size_t CueCount = 3;

    bool open_ = false;
    std::array<std::uint32_t, CueCount> streams_{}; // by TCue; 0 is silent
};
