/*
 * Does the rectangle arithmetic for layout, hit tests and drawing, storing one corner and a size
 * and deriving the opposite corner when needed.
 */
#pragma once
// An axis-aligned rectangle: position of its lower-left corner and its size.
#include <algorithm>

#include "engine/math/Vec.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static constexpr Rect MinMax(Vec2 min, Vec2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }
    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + width, y + height}; }
    constexpr Vec2 Size() const { return {width, height}; }
    constexpr Vec2 Center() const { return {x + width / 2, y + height / 2}; }
    // The left and bottom edges are inside, the right and top ones outside, so a point on the
    // border between two adjoining rectangles belongs to one only.
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
    // Rectangles that merely touch along an edge do not overlap.
    constexpr bool Overlaps(const Rect& o) const {
        return o.x < x + width && o.x + o.width > x && o.y < y + height && o.y + o.height > y;
    }
    Rect Intersect(const Rect& o) const {
        Vec2 lo{std::max(x, o.x), std::max(y, o.y)};
        Vec2 hi{std::min(x + width, o.x + o.width), std::min(y + height, o.y + o.height)};
        // Keeps the size from going negative: spans 0..10 and 15..20 give lo 15 and hi 10, so the
        // width becomes 0.
        return MinMax(lo, {std::max(lo.x, hi.x), std::max(lo.y, hi.y)});
    }
    // A point given in 0..1 of the rectangle.
    constexpr Vec2 PointAt(Vec2 normalized) const {
        return {x + width * normalized.x, y + height * normalized.y};
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
