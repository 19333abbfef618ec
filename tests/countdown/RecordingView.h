#pragma once

#include <string>
#include <vector>

#include "countdown/CountdownView.h"

// Records every view operation as one short line, in call order; the
// sound's readiness only as its state and the number of changes.
class TRecordingView : public TCountdownView {
public:
    std::vector<std::string> events;
    std::int32_t threshold = 10;
    bool alwaysSound = false;
    bool ticking = false;
    bool soundReady = false;
    int soundReadyChanges = 0;
    // Every state the count told, apart from the events.
    std::vector<TCountState> states;

    void SetBigText(const std::string& text) override { events.push_back("big " + text); }
    void SetClockText(const std::string& text) override { events.push_back("clock " + text); }
    void SetTicking(bool on) override
    {
        ticking = on;
        events.push_back(on ? "ticking on" : "ticking off");
    }
    void PlayCue(TCue cue) override { events.push_back(std::string("cue ") + CueName(cue)); }
    void KeepSoundReady(bool ready) override
    {
        soundReady = ready;
        ++soundReadyChanges;
    }
    void ShowOptions() override { events.push_back("show options"); }
    void ShowState(const TCountState& state) override { states.push_back(state); }
    std::int32_t Threshold() override { return threshold; }
    bool AlwaysSound() override { return alwaysSound; }

    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(events);
        return taken;
    }

    static const char* CueName(TCue cue)
    {
        switch (cue) {
        case TCue::TickCue:
            return "tick";
        case TCue::LastSecondsCue:
            return "last";
        case TCue::EndCue:
            return "end";
        }
        // Reached only by a value outside the three cues.
        return "?";
    }
};
