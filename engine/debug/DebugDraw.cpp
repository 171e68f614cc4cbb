/*
 * Gathers debug lines per world and hands them over once per frame through Collect. Lines added
 * between collections wait in lines_; while Collect invokes its event, frame_ points at the list
 * being built, so untimed lines from providers join the current frame directly.
 */
#include "engine/debug/DebugDraw.h"

#include "engine/core/World.h"

namespace engine {

namespace {
RegisterWorldSystem<DebugDraw> debugDrawRegistration(900);
}

DebugDraw* DebugDraw::Of(World& world) {
    return world.System<DebugDraw>();
}

DebugDraw* DebugDraw::Current() {
    World* w = World::Current();
    return w ? w->System<DebugDraw>() : nullptr;
}

void DebugDraw::AddLine(const Vec3& from, const Vec3& to, const Color& color, float seconds) {
    // At world time 10, a 2 second line gets until = 12; without a lifetime until stays 0, which
    // marks a one-frame line.
    DebugLine line{from, to, color, seconds > 0 ? GetWorld().GetTime().time + seconds : 0};
    // A timed line added during Collect still goes to lines_, so it first shows in the next
    // collection.
    if (frame_ && seconds <= 0)
        frame_->push_back(line);
    else
        lines_.push_back(line);
}

void DebugDraw::AddCross(const Vec3& at, float size, const Color& color, float seconds) {
    float h = size * 0.5f;
    AddLine(at - Vec3(h, 0, 0), at + Vec3(h, 0, 0), color, seconds);
    AddLine(at - Vec3(0, h, 0), at + Vec3(0, h, 0), color, seconds);
    AddLine(at - Vec3(0, 0, h), at + Vec3(0, 0, h), color, seconds);
}

std::vector<DebugLine> DebugDraw::Collect() {
    double now = GetWorld().GetTime().time;
    std::erase_if(lines_, [now](const DebugLine& l) { return l.until > 0 && l.until <= now; });
    std::vector<DebugLine> frame(lines_.begin(), lines_.end());
    // One-frame lines go once they are drawn; timed ones stay until their time is up.
    std::erase_if(lines_, [](const DebugLine& l) { return l.until <= 0; });
    // Points at a local, so it must be cleared before returning.
    frame_ = &frame;
    collecting.Invoke(*this);
    frame_ = nullptr;
    return frame;
}

void DebugDraw::Line(const Vec3& from, const Vec3& to, const Color& color, float seconds) {
    if (DebugDraw* d = Current()) d->AddLine(from, to, color, seconds);
}

}  // namespace engine
