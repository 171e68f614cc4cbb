#pragma once
// Lines the renderer draws on top of the scene for debugging: collider outlines, casts and
// navigation paths. Anyone may add lines (with a lifetime); providers such as the physics and
// the navigation add theirs when the renderer collects the frame's lines.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/WorldSystem.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"

namespace engine {

class World;

struct DebugLine {
    Vec3 from, to;
    Color color;
    double until = 0;  // world time after which the line is dropped; 0: drawn once
};

class DebugDraw : public WorldSystem {
public:
    static DebugDraw* Of(World& world);
    static DebugDraw* Current();

    bool showColliders = false;
    bool showCasts = false;
    bool showPaths = false;

    // Drawn in the next collected frame and then for `seconds` of world time.
    void AddLine(const Vec3& from, const Vec3& to, const Color& color, float seconds = 0);
    void AddCross(const Vec3& at, float size, const Color& color, float seconds = 0);
    // The lines of this frame: the kept ones and those the providers add now.
    std::vector<DebugLine> Collect();
    size_t PendingCount() const { return lines_.size(); }

    // Providers add their lines to the list given while Collect runs.
    Event<DebugDraw&> collecting;

    // Shorthands against the current world.
    static void Line(const Vec3& from, const Vec3& to, const Color& color, float seconds = 0);

private:
    std::vector<DebugLine> lines_;
    std::vector<DebugLine>* frame_ = nullptr;
};

}  // namespace engine
