/*
 * Defines two plain colour values that turn into each other implicitly, as neither converting
 * constructor is explicit. Arithmetic exists only on the float type and does not clamp, so sums
 * may leave 0..1 until they are narrowed to bytes.
 */
#pragma once
// Colours: float channels for rendering, 8-bit channels for storage and chat text.
#include <cstdint>

namespace engine {

// Declared ahead because each type has a constructor taking the other.
struct Color32;

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    Color(const Color32& c);
    constexpr bool operator==(const Color&) const = default;
    // Alpha is scaled too: White() * 0.5f is half transparent as well as half as bright.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    static Color Lerp(const Color& a, const Color& b, float t);

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color Grey() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}
    // Lossy: 0.5 is stored as 128 and comes back as about 0.502.
    Color32(const Color& c);
    constexpr bool operator==(const Color32&) const = default;
};

}  // namespace engine
