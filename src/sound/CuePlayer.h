#pragma once

#include <functional>
#include <string>

#include "countdown/Cue.h"

// What the window needs of the sound: start it, play cues, keep it ready
// for the cues to come, release it.
class TCuePlayer {
public:
    using TMessageFn = std::function<void(const std::string& text)>;

    virtual ~TCuePlayer() = default;
    virtual void Open(void* windowHandle, const TMessageFn& showMessage) = 0;
    virtual void Play(TCue cue) = 0;
    // Cues are coming: the output opens now and stays open through the
    // silence between them, so that an output slow to wake (a projector's
    // HDMI, a Bluetooth speaker) does not clip the first. False lets it close
    // once the last cue has played out.
    virtual void KeepReady(bool ready) = 0;
    virtual void Close() = 0;
};
