#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "display/Display.h"

inline bool operator==(const TDevMode& a, const TDevMode& b)
{
    return a.fields == b.fields && a.width == b.width && a.height == b.height && a.frequency == b.frequency;
}

inline std::ostream& operator<<(std::ostream& out, const TDevMode& mode)
{
    return out << std::hex << "{fields 0x" << mode.fields << std::dec << ", " << mode.width << " x " << mode.height
               << " @ " << mode.frequency << "}";
}

inline bool operator==(const TScreenCaps& a, const TScreenCaps& b)
{
    return a.width == b.width && a.height == b.height && a.refresh == b.refresh;
}

inline std::ostream& operator<<(std::ostream& out, const TScreenCaps& caps)
{
    return out << caps.width << " x " << caps.height << " @ " << caps.refresh;
}

// A display that plays a scripted screen and records every mode applied to
// it. An accepted mode becomes the screen's mode, as on real hardware.
class TFakeDisplay : public TDisplay {
public:
    // A field Windows names in its records and ours never carries.
    static constexpr std::uint32_t BitsPerPelField = 0x40000;

    struct TApplied {
        TDevMode mode;
        std::uint32_t flags = 0;
        bool operator==(const TApplied& other) const { return mode == other.mode && flags == other.flags; }
        friend std::ostream& operator<<(std::ostream& out, const TApplied& applied)
        {
            return out << applied.mode << " flags " << applied.flags;
        }
    };

    explicit TFakeDisplay(TScreenCaps found) : screen(found) {}

    void SelectScreen(const std::string& name) override { selected.push_back(name); }

    bool QueryMode(int modeNumber, TDevMode& mode) override
    {
        if (modeNumber == ModeNumbers::Current) {
            if (!currentQueryWorks)
                return false;
            mode = {currentFields, screen.width, screen.height, screen.refresh};
            return true;
        }
        if (!firstQueryWorks)
            return false;
        mode = firstMode;
        return true;
    }

    std::int32_t ApplyMode(const TDevMode& mode, std::uint32_t flags) override
    {
        applied.push_back({mode, flags});
        if (applyResult == ChangeResults::Successful)
            Follow(mode);
        return applyResult;
    }

    TScreenCaps CurrentCaps() override { return screen; }
    std::uint32_t ScreenWidth() override { return screen.width; }
    std::string SaveLayout() override { return layout; }
    bool RestoreLayout(const std::string& text) override
    {
        restoredLayouts.push_back(text);
        return true;
    }

    // The script.
    TScreenCaps screen;
    bool firstQueryWorks = true;
    bool currentQueryWorks = true;
    // Mode 0 as the platform lists it: a mask and values nobody should keep.
    TDevMode firstMode{BitsPerPelField, 640, 480, 0};
    // The mask the current-mode query returns (Windows adds more fields).
    std::uint32_t currentFields = DevModeFields::SizeAndFrequency | BitsPerPelField;
    std::int32_t applyResult = ChangeResults::Successful;
    // The whole desktop as SaveLayout tells it; empty like a backend that
    // keeps none.
    std::string layout;

    // What happened.
    std::vector<TApplied> applied;
    std::vector<std::string> selected;
    std::vector<std::string> restoredLayouts;

private:
    void Follow(const TDevMode& mode)
    {
        if (mode.fields & DevModeFields::Width)
            screen.width = mode.width;
        if (mode.fields & DevModeFields::Height)
            screen.height = mode.height;
        if (mode.fields & DevModeFields::Frequency)
            screen.refresh = mode.frequency;
    }
};
