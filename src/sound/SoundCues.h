#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Cue.h"

// Plays the countdown's cues. Open starts the audio device and loads the
// three files by bare name from the current directory; a device that does
// not start is reported once through showMessage, a missing or broken file
// only makes its cue silent.
class TSoundCues {
public:
    using TMessageFn = std::function<void(const std::string& text)>;

    TSoundCues() = default;
    TSoundCues(const TSoundCues&) = delete;
    TSoundCues& operator=(const TSoundCues&) = delete;
    ~TSoundCues();

    void Open(void* windowHandle, const TMessageFn& showMessage);
    // Restarts the cue from its beginning; different cues mix.
    void Play(TCue cue);
    // Releases the device and every sound; later calls do nothing.
    void Close();

    static constexpr const char* DeviceFailedMessage = "初始化音频播放设备失败！";
};
