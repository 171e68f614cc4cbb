// Clip events under the state machine: handlers found by name, once per crossing whatever the
// frame size, the rule for states fading out, and the rate of fire the restart rule gives.
#include <gtest/gtest.h>

#include "AnimFixture.h"

using namespace engine;
using animtest::AnimWorld;
using animtest::CycleReturner;
using animtest::EventRecorder;

namespace {

constexpr const char* kGun = R"({
  "clips": {
    "Shoot": {"length": 0.25, "loop": true, "events": [{"time": 0.05, "function": "Shot"}]},
    "Attack": {"length": 0.25, "loop": true, "events": [{"time": 0.05, "function": "Shot"},
                                                       {"time": 0.25, "function": "CycleEnded"}]},
    "Loop": {"length": 0.25, "loop": true, "events": [
        {"time": 0, "function": "Say", "string": "start"}, {"time": 0.1, "function": "Shot"},
        {"time": 0.25, "function": "Count", "int": 7}]},
    "Pulse": {"length": 0.2, "loop": true, "events": [{"time": 0.1, "function": "Shot"}]}},
  "layers": [{"name": "Base", "states": [
      {"name": "Idle"}, {"name": "Shoot", "clip": "Shoot"}, {"name": "Attack", "clip": "Attack"},
      {"name": "Loop", "clip": "Loop"}, {"name": "Pulse", "clip": "Pulse"}]}]
})";

class AnimatorEvents : public AnimWorld {
protected:
    void SetUp() override {
        AnimWorld::SetUp();
        AddController("Gun", kGun);
    }
};

}  // namespace

TEST_F(AnimatorEvents, EventsCallHandlersRegisteredByNameWithTheirArgument) {
    AddController("Talk", R"({"clips": {"Talk": {"length": 1, "events": [
        {"time": 0.1, "function": "Shot"}, {"time": 0.2, "function": "Say", "string": "hi"},
        {"time": 0.3, "function": "Count", "int": 3}, {"time": 0.4, "function": "Scale", "float": 1.5},
        {"time": 0.5, "function": "Say"}]}},
        "layers": [{"name": "L", "states": [{"name": "Talk", "clip": "Talk"}]}]})");
    Animator* a = MakeAnimated("Talk");
    auto* second = a->GetEntity().AddComponent<EventRecorder>();
    Entity* child = world.CreateEntity("Child", &a->GetTransform());
    auto* onChild = child->AddComponent<EventRecorder>();
    Frames(64);
    const std::vector<std::string> expected = {"Shot", "Say:hi", "Count:3", "Scale:1.5", "Say:"};
    EXPECT_EQ(Recorder(*a).calls, expected);
    EXPECT_EQ(second->calls, expected);   // every component of the entity that has the handler
    EXPECT_TRUE(onChild->calls.empty());  // but not those of its children
}

TEST_F(AnimatorEvents, AnEventNoHandlerCanTakeWarnsOnce) {
    AddController("Odd", R"({"clips": {"Odd": {"length": 0.25, "loop": true, "events": [
        {"time": 0.1, "function": "Nobody"}, {"time": 0.2, "function": "Pair"}]}},
        "layers": [{"name": "L", "states": [{"name": "Odd", "clip": "Odd"}]}]})");
    MakeAnimated("Odd");
    Frames(64);
    EXPECT_EQ(world.Logs().Count("animation event \"Nobody\" of clip \"Odd\" has no receiver"), 1);
    EXPECT_EQ(world.Logs().Count("EventRecorder.Pair takes several arguments"), 1);
}

TEST_F(AnimatorEvents, EachEventFiresOncePerCrossingWhateverTheFrameSize) {
    // One second of a 0.25 s loop: "start" at 0, 0.25, 0.5, 0.75 and 1; the shot at 0.1, 0.35,
    // 0.6 and 0.85; the end-of-loop count at 0.25, 0.5, 0.75 and 1.
    const std::vector<std::vector<double>> frameLists = {
        std::vector<double>(64, 1.0 / 64), std::vector<double>(8, 0.125), {0.25, 0.25, 0.5}, {1.0},
        {0.1875, 0.1875, 0.625},           {0.0625, 0.875, 0.0625}};
    for (const auto& frames : frameLists) {
        Animator* a = MakeAnimated("Gun");
        a->Play("Loop");
        for (double dt : frames) world.Step(dt);
        const EventRecorder& r = Recorder(*a);
        EXPECT_EQ(r.CountOf("Say:start"), 5) << frames.size() << " frames";
        EXPECT_EQ(r.CountOf("Shot"), 4) << frames.size() << " frames";
        EXPECT_EQ(r.CountOf("Count:7"), 4) << frames.size() << " frames";
        // In time order within a frame, too.
        ASSERT_GE(r.calls.size(), 3u);
        EXPECT_EQ(r.calls[0], "Say:start");
        EXPECT_EQ(r.calls[1], "Shot");
        EXPECT_EQ(r.calls[2], "Count:7");
        a->GetEntity().SetActive(false);
    }
}

TEST_F(AnimatorEvents, AStateFadingOutFiresItsEventsUntilTheFadeEnds) {
    Animator* a = MakeAnimated("Gun");
    a->Play("Pulse");
    Frames(4);  // 0.0625 s
    a->CrossFade("Idle", 0.25f);
    Frames(64);
    // Pulse ran on from 0.0625 to 0.3125 s while fading: its shots at 0.1 and 0.3.
    EXPECT_EQ(Recorder(*a).CountOf("Shot"), 2);

    Animator* b = MakeAnimated("Gun", "Other");
    b->Play("Pulse");
    Frames(4);
    b->Play("Idle");  // at once: nothing more from Pulse
    Frames(64);
    EXPECT_EQ(Recorder(*b).CountOf("Shot"), 0);
}

TEST_F(AnimatorEvents, AHandlerThatLeavesTheStateStopsItsLaterEventsInTheSameFrame) {
    Animator* a = MakeAnimated("Gun");
    auto* returner = a->GetEntity().AddComponent<CycleReturner>();
    a->Play("Attack");
    world.Step(0.6);  // passes 0.05 (shot), 0.25 (cycle end), and would pass 0.3 and 0.5
    EXPECT_EQ(Recorder(*a).CountOf("Shot"), 1);
    EXPECT_EQ(returner->cycles, 1);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
}

TEST_F(AnimatorEvents, PlayingTheShootStateEveryFrameKeepsTheClipsRateOfFire) {
    Animator* held = MakeAnimated("Gun", "Held");
    Animator* tapped = MakeAnimated("Gun", "Tapped");
    for (int frame = 0; frame < 64; ++frame) {
        held->Play("Shoot");                               // a trigger pressed again and again
        if (frame % 8 == 0) tapped->Play("Shoot", -1, 0);  // explicit restarts
        world.Step(1.0 / 64);
    }
    EXPECT_EQ(Recorder(*held).CountOf("Shot"), 4);  // one per 0.25 s cycle
    EXPECT_EQ(Recorder(*tapped).CountOf("Shot"), 8);
}

TEST_F(AnimatorEvents, TheDefaultStateFiresItsEventAtZeroOnTheFirstFrame) {
    AddController("Ready", R"({"clips": {"Ready": {"length": 1, "events": [
        {"time": 0, "function": "Shot"}]}},
        "layers": [{"name": "L", "states": [{"name": "Ready", "clip": "Ready"}]}]})");
    Animator* a = MakeAnimated("Ready");
    EXPECT_TRUE(Recorder(*a).calls.empty());  // nothing before its first frame
    Frames(1);
    EXPECT_EQ(Recorder(*a).calls, (std::vector<std::string>{"Shot"}));
    Frames(100);
    EXPECT_EQ(Recorder(*a).CountOf("Shot"), 1);
}
