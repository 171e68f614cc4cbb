#pragma once
// A world with animation assets added from JSON, and components that record the animation
// events they receive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace animtest {

// Writes each handler call as "Name" or "Name:argument".
class EventRecorder : public engine::Component {
    TR_COMPONENT(EventRecorder, engine::Component)
public:
    std::vector<std::string> calls;
    void Shot() { calls.push_back("Shot"); }
    void Say(std::string text) { calls.push_back("Say:" + text); }
    void Count(int n) { calls.push_back("Count:" + std::to_string(n)); }
    void Scale(float f) { calls.push_back("Scale:" + engine::Json::FormatDecimal(f)); }
    void Pair(int, int) { calls.push_back("Pair"); }
    int CountOf(const std::string& call) const;

    static void Reflect(engine::TypeBuilder<EventRecorder>& t) {
        t.Method("Shot", &EventRecorder::Shot)
            .Method("Say", &EventRecorder::Say)
            .Method("Count", &EventRecorder::Count)
            .Method("Scale", &EventRecorder::Scale)
            .Method("Pair", &EventRecorder::Pair);
    }
};

// Plays a state of its entity's animator when the "CycleEnded" event reaches it.
class CycleReturner : public engine::Component {
    TR_COMPONENT(CycleReturner, engine::Component)
public:
    std::string returnTo = "Idle";
    int cycles = 0;
    void CycleEnded() {
        ++cycles;
        GetComponent<engine::Animator>()->Play(returnTo);
    }
    static void Reflect(engine::TypeBuilder<CycleReturner>& t) {
        t.Method("CycleEnded", &CycleReturner::CycleEnded);
    }
};

class AnimWorld : public ::testing::Test {
protected:
    void SetUp() override {
        world.MakeCurrent();
        engine::Log::SetEcho(false);
    }
    void TearDown() override { engine::Log::SetEcho(true); }

    engine::AnimationLibrary& Library() {
        return world.System<engine::AnimationSystem>()->Library();
    }
    void AddClip(const std::string& name, const std::string& json);
    void AddController(const std::string& name, const std::string& json);
    // An entity with an animator running `controller` and an event recorder.
    engine::Animator* MakeAnimated(const std::string& controller,
                                   const std::string& entityName = "Model");
    EventRecorder& Recorder(engine::Component& c) { return *c.GetComponent<EventRecorder>(); }
    void Frames(int count, double dt = 1.0 / 64) { world.RunFrames(count, dt); }
    int Warnings() const;

    engine::World world;
};

}  // namespace animtest
