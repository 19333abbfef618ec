#pragma once

#include <cstdint>

// The entries of the screen-mode menu, in menu order; their captions are
// AppTexts::ResolutionCaption over the numbers.
struct TResolutionItem {
    const char* objectName;
    std::uint16_t width;
    std::uint16_t height;
    std::uint32_t refresh;
    bool separatorBefore;
};

inline constexpr TResolutionItem ResolutionItems[] = {
    {"N1024X768601", 1024, 768, 60, false}, {"N1024X768651", 1024, 768, 65, false},
    {"N1024X768701", 1024, 768, 70, false}, {"N1024X768751", 1024, 768, 75, false},
    {"N1440X960701", 1440, 960, 70, true},  {"N1440X960751", 1440, 960, 75, false},
    {"N1440X960801", 1440, 960, 80, false},
};
