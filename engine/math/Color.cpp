/*
 * Converts colours between float and 8-bit channels and blends them channel by channel, alpha
 * included.
 */
#include "engine/math/Color.h"

#include <cmath>

#include "engine/math/MathUtil.h"

namespace engine {

namespace {
std::uint8_t ToByte(float v) {
    // Clamping first keeps 1.2 at 255 rather than wrapping, and rounding turns 0.5 (127.5) into
    // 128.
    return static_cast<std::uint8_t>(std::lround(Math::Clamp01(v) * 255.0f));
}
}  // namespace

Color::Color(const Color32& c)
    : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color Color::Lerp(const Color& x, const Color& y, float t) {
    t = Math::Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}

}  // namespace engine
