/*
 * A display with no screen behind it: queries and changes report failure, saved layouts are empty
 * and the width is a constant, so a caller can run its usual steps without any real mode being
 * touched.
 */
#include "display/NullDisplay.h"

namespace {

// The width that makes the start-up switch stand still.
constexpr std::uint32_t UnswitchedWidth = 1024;

class TNullDisplay final : public TDisplay {
public:
    void SelectScreen(const std::string&) override {}
    bool QueryMode(int, TDevMode&) override { return false; }
    std::int32_t ApplyMode(const TDevMode&, std::uint32_t) override { return ChangeResults::Failed; }
    TScreenCaps CurrentCaps() override { return {}; }
    std::uint32_t ScreenWidth() override { return UnswitchedWidth; }
    std::string SaveLayout() override { return {}; }
    bool RestoreLayout(const std::string&) override { return false; }
};

} // namespace

std::unique_ptr<TDisplay> CreateNullDisplay()
{
    return std::make_unique<TNullDisplay>();
}
