#pragma once

#include <string>

// What the window shows that the viewers repeat.
struct TRemoteState {
    std::string title;
    std::string digits;
    std::string clock;

    bool operator==(const TRemoteState& other) const
    {
        return title == other.title && digits == other.digits && clock == other.clock;
    }
};

// What the control page may ask of the timer. Each command returns the text
// the timer's error box would show, or "" when it went through.
class TRemoteCommands {
public:
    virtual ~TRemoteCommands() = default;
    virtual std::string Start() = 0;
    virtual std::string Stop() = 0;
    // One of the duration list's texts, applied as "确定" does.
    virtual std::string ApplyChoice(const std::string& choice) = 0;
    // The custom duration with the given text typed for its seconds.
    virtual std::string ApplySeconds(const std::string& seconds) = 0;
    virtual std::string SetTitle(const std::string& title) = 0;
};
