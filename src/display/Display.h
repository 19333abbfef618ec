#pragma once

#include <cstdint>
#include <memory>
#include <string>

// A display mode as the mode-switching code reads and writes it: only the
// fields named in `fields` are looked at when a mode is applied.
struct TDevMode {
    std::uint32_t fields = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t frequency = 0;
};

namespace DevModeFields {
inline constexpr std::uint32_t Width = 0x80000;
inline constexpr std::uint32_t Height = 0x100000;
inline constexpr std::uint32_t Frequency = 0x400000;
inline constexpr std::uint32_t Size = Width | Height;
inline constexpr std::uint32_t SizeAndFrequency = Size | Frequency;
}

namespace ModeNumbers {
inline constexpr int First = 0;
inline constexpr int Current = -1;
}

namespace ChangeFlags {
inline constexpr std::uint32_t Temporary = 0;
// The mode outlives the program as the display's lasting setting.
inline constexpr std::uint32_t Lasting = 0x1;
}

namespace ChangeResults {
inline constexpr std::int32_t Successful = 0;
inline constexpr std::int32_t Failed = -1;
inline constexpr std::int32_t BadMode = -2;
}

// The screen as the device context reports it.
struct TScreenCaps {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t refresh = 0;
};

// The modes of one screen of the desktop, the primary one unless another is
// selected, and the layout of them all. One implementation per platform,
// plus one that refuses everything.
class TDisplay {
public:
    virtual ~TDisplay() = default;
    // The screen the calls below act on, named as the desktop names it (an
    // X output, a Windows display device); empty or unknown: the primary.
    virtual void SelectScreen(const std::string& name) = 0;
    // modeNumber is ModeNumbers::First or ModeNumbers::Current.
    virtual bool QueryMode(int modeNumber, TDevMode& mode) = 0;
    virtual std::int32_t ApplyMode(const TDevMode& mode, std::uint32_t flags) = 0;
    virtual TScreenCaps CurrentCaps() = 0;
    virtual std::uint32_t ScreenWidth() = 0;
    // Every screen's mode and place, and the desktop's size, in the
    // backend's own words, without spaces so it can travel as one argument;
    // empty when the backend cannot tell.
    virtual std::string SaveLayout() = 0;
    // Puts back a layout SaveLayout gave, as much of it as the screens still
    // there allow; false when any of it could not be.
    virtual bool RestoreLayout(const std::string& layout) = 0;
};

// The display of this session: X11, Win32, GNOME's display settings under
// Wayland, or the null display (e.g. on other Wayland desktops). Chosen in
// DisplayLoader.cpp.
std::unique_ptr<TDisplay> CreateDisplay();
