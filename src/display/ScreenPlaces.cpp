/*
 * Moves screen rectangles on the desktop, either around one that changes size or all together; an
 * index out of range returns them unchanged.
 */
#include "display/ScreenPlaces.h"

std::vector<TScreenPlace> FollowResize(std::vector<TScreenPlace> places, std::size_t changed, std::uint32_t width,
                                       std::uint32_t height)
{
    if (changed >= places.size())
        return places;
    const TScreenPlace old = places[changed];
    // Edges are summed in 64 bits, as a position plus an unsigned size can exceed 32 bits.
    const std::int64_t right = static_cast<std::int64_t>(old.x) + old.width;
    const std::int64_t bottom = static_cast<std::int64_t>(old.y) + old.height;
    // Signed, so a shrink pulls screens back: 1920 after 2560 gives -640.
    const auto dx = static_cast<std::int32_t>(static_cast<std::int64_t>(width) - old.width);
    const auto dy = static_cast<std::int32_t>(static_cast<std::int64_t>(height) - old.height);
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (i == changed)
            continue;
        if (places[i].x >= right)
            places[i].x += dx;
        if (places[i].y >= bottom)
            places[i].y += dy;
    }
    places[changed].width = width;
    places[changed].height = height;
    return places;
}

std::vector<TScreenPlace> AnchoredAtOrigin(std::vector<TScreenPlace> places, std::size_t anchor)
{
    if (anchor >= places.size())
        return places;
    // A copy, because the loop sets the anchor itself to 0,0 and later screens still need its old
    // position.
    const TScreenPlace origin = places[anchor];
    for (TScreenPlace& place : places) {
        place.x -= origin.x;
        place.y -= origin.y;
    }
    return places;
}
