#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TCountdown;
class TSettingsStore;

// One entry of the duration list; a custom entry asks for its seconds.
struct TDurationChoice {
    std::string text;
    std::optional<std::int32_t> seconds;
};

// The duration list, in the order the options panel shows it.
const std::vector<TDurationChoice>& DurationChoices();
// The entry with that text, or nullptr.
const TDurationChoice* FindDurationChoice(const std::string& text);

// What applying a duration needs from the window.
class TDurationHost {
public:
    virtual ~TDurationHost() = default;
    // A one-line text dialog; returns initial when cancelled.
    virtual std::string InputBox(const std::string& caption, const std::string& prompt,
                                 const std::string& initial) = 0;
    virtual void HideOptions() = 0;
};

// The "确定" of the options panel: turns the selected text into seconds,
// remembers them and starts the count. A custom text may also be a clock
// time ("10:45"): the count lasts until then, today, and F1 counts to it
// again; it is kept in [more], as [main] holds seconds only. Throws
// EConvertError for a custom text that is neither or a clock time already
// past, and ESettingsWriteError for a failed save.
class TDurationApply {
public:
    TDurationApply(TCountdown& countdown, TSettingsStore* settings, TDurationHost& host);
    void Apply(const std::string& selectedText);
    // The custom entry with its seconds (or clock time) already typed (the
    // remote control's way): the same rule as typing them into the entry's
    // dialog.
    void ApplyCustom(const std::string& typedSeconds);

private:
    void SetCustom(std::string typedSeconds);
    void RememberAndStart();
    void Remember(const std::string& duration);

    TCountdown& countdown_;
    TSettingsStore* settings_;
    TDurationHost& host_;
    // The clock time chosen last, as kept; none when it was seconds.
    std::optional<std::string> clockTime_;
};
