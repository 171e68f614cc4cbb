/*
 * Adds clips and controllers to the world's animation library from JSON, builds entities that play
 * them beside an event recorder, and counts what was recorded or logged.
 */
#include "AnimFixture.h"

#include <algorithm>

using namespace engine;

namespace animtest {

TR_REGISTER_COMPONENT(EventRecorder)
TR_REGISTER_COMPONENT(CycleReturner)

int EventRecorder::CountOf(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

void AnimWorld::AddClip(const std::string& name, const std::string& json) {
    std::string error;
    // ASSERT leaves only this helper: after JSON that is refused the test is marked as failed, but
    // its body runs on past the call.
    ASSERT_TRUE(Library().AddClipFromJson(name, json, &error)) << error;
}

void AnimWorld::AddController(const std::string& name, const std::string& json) {
    std::string error;
    ASSERT_TRUE(Library().AddControllerFromJson(name, json, &error)) << error;
}

Animator* AnimWorld::MakeAnimated(const std::string& controller, const std::string& entityName) {
    Entity* e = world.CreateEntity(entityName);
    auto* animator = e->AddComponent<Animator>();
    animator->controller = AssetRef<AnimatorController>(controller);
    e->AddComponent<EventRecorder>();
    return animator;
}

int AnimWorld::Warnings() const {
    const auto& lines = const_cast<World&>(world).Logs().Lines();
    // Counts by level, not by text: a line of whatever level other than Info adds one.
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [](const LogLine& l) { return l.level != LogLevel::Info; }));
}

}  // namespace animtest
