#pragma once

#include <string>

// What the window shows that the viewers repeat.
struct TRemoteState {
    std::string title;
    std::string digits;
    std::string clock;
    // Beside the digits when the count is held ("已暂停"); empty otherwise,
    // and the warning stage's text, if any.
    std::string mark = {};
    // The warning stage's colour of the digits ("#rrggbb"); empty for the
    // designed yellow.
    std::string colour = {};
    // The line of the count's start and end, under the title, when it is on.
    std::string times = {};

    bool operator==(const TRemoteState& other) const
    {
        return title == other.title && digits == other.digits && clock == other.clock && mark == other.mark &&
               colour == other.colour && times == other.times;
    }
};

// What the control page may ask of the timer. A new command is a value
// here, its row in the server's table (RemoteServer.cpp), what the window
// does for it (Unit1Remote.cpp) and its key on the control page.
enum class TRemoteCommand {
    Start,
    Stop,
    // One of the duration list's texts, applied as "确定" does.
    Choice,
    // The custom duration with the given text typed for its seconds.
    Seconds,
    Title,
    // Holds a running count or goes on with a held one, as 暂停/继续 does.
    Pause,
};

class TRemoteCommands {
public:
    virtual ~TRemoteCommands() = default;
    // Returns the text the timer's error box would show, or "" when it went
    // through. text is the command's argument; Start and Stop have none.
    virtual std::string Run(TRemoteCommand command, const std::string& text) = 0;
};
