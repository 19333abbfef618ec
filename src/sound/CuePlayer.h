#pragma once

#include <functional>
#include <string>

#include "countdown/Cue.h"

// What the window needs of the sound: start it, play cues, release it.
class TCuePlayer {
public:
    using TMessageFn = std::function<void(const std::string& text)>;

    virtual ~TCuePlayer() = default;
    virtual void Open(void* windowHandle, const TMessageFn& showMessage) = 0;
    virtual void Play(TCue cue) = 0;
    virtual void Close() = 0;
};
