#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Where one screen lies on the desktop.
struct TScreenPlace {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const TScreenPlace& other) const
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

// The desktop once screen `changed` shows a mode of width x height: the
// screens that start at or beyond its right edge move by the change of
// width, those at or below its bottom edge by the change of height, so
// screens that touched it still touch it and none overlaps it.
std::vector<TScreenPlace> FollowResize(std::vector<TScreenPlace> places, std::size_t changed, std::uint32_t width,
                                       std::uint32_t height);

// The same desktop moved as a whole so that screen `anchor` (Windows'
// primary monitor) lies at 0,0.
std::vector<TScreenPlace> AnchoredAtOrigin(std::vector<TScreenPlace> places, std::size_t anchor);
