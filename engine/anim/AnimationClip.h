#pragma once
// A clip: a length, a loop flag, events at given times that call a handler by name, and
// keyframed local position / rotation / scale curves for transforms under the animated object.
//
// JSON (content/anim/clips/NAME.json, or inline in a controller's "clips"):
//   {"length": 0.5, "loop": true,
//    "events": [{"time": 0.1, "function": "Footstep"},
//               {"time": 0.4, "function": "Say", "string": "hi"}],   // or "float" / "int"
//    "curves": [{"path": "LegL", "property": "rotation",             // or "position", "scale"
//                "keys": [[0, 30, 0, 0], [0.25, -30, 0, 0], [0.5, 30, 0, 0]]}]}
// Key rows are [time, x, y, z]; rotations are Euler degrees, interpolated per axis so a swing
// may pass 180 degrees. Paths are child paths from the animated object ("" is the object).
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "engine/json/Json.h"
#include "engine/math/Vec.h"

namespace engine {

enum class CurveProperty { Position, Rotation, Scale };

struct ClipKey {
    float time = 0;
    Vec3 value;
};

struct ClipCurve {
    std::string path;
    CurveProperty property = CurveProperty::Position;
    std::vector<ClipKey> keys;  // sorted by time, at least one
    // Linear between keys; the first and last keys hold before and after them.
    Vec3 Sample(float time) const;
};

struct ClipEvent {
    float time = 0;
    std::string function;
    std::optional<Value> argument;  // a string, float or int when the handler takes one
};

class AnimationClip {
public:
    std::string name;
    float length = 1;  // seconds, positive
    bool loop = false;
    std::vector<ClipEvent> events;  // sorted by time; equal times keep their file order
    std::vector<ClipCurve> curves;

    // None (and the reason in `error`) when the JSON is malformed.
    static std::shared_ptr<AnimationClip> FromJson(const JsonValue& json, std::string name,
                                                   std::string& error);

    // The clip time shown at a play time: when looping it wraps, else it holds at the ends.
    float LocalTime(double playTime) const { return LocalTime(playTime, loop); }
    float LocalTime(double playTime, bool looping) const;

    // Calls `fire(event)` for each event whose play time lies in (from, to], or [from, to] when
    // `includeFrom` (the playhead has just been placed at `from`), in time order. A looping clip
    // repeats its events once per loop crossed. Stops early when `fire` returns false; returns
    // false then. `looping` overrides the clip's own flag.
    template <class Fire>
    bool ForEachEventBetween(double from, double to, bool includeFrom, bool looping,
                             Fire&& fire) const;
};

template <class Fire>
bool AnimationClip::ForEachEventBetween(double from, double to, bool includeFrom, bool looping,
                                        Fire&& fire) const {
    if (events.empty() || to < from) return true;
    auto inWindow = [&](double t) { return (t > from || (includeFrom && t == from)) && t <= to; };
    if (!looping) {
        for (const ClipEvent& e : events)
            if (inWindow(e.time) && !fire(e)) return false;
        return true;
    }
    // An event at the clip's end belongs to the loop that ends there, so start a loop early.
    double first = std::max(0.0, std::floor(from / length) - 1);
    double last = std::floor(to / length);
    for (double loopIndex = first; loopIndex <= last; ++loopIndex) {
        double base = loopIndex * length;
        for (const ClipEvent& e : events) {
            double t = base + e.time;
            if (t > to) break;
            if (inWindow(t) && !fire(e)) return false;
        }
    }
    return true;
}

}  // namespace engine
