#pragma once
// Plain float vectors for remote-call arguments and instantiation poses. The service keeps its own
// small types so that it depends on no engine; the bridge converts to and from the engine's.

namespace netservice {

struct Vec2 {
    float x = 0, y = 0;
    bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vec3&) const = default;
};

// Also carries rotations as quaternions (x, y, z, w); identity is (0, 0, 0, 1).
struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    bool operator==(const Vec4&) const = default;
};

}  // namespace netservice
