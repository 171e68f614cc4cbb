/*
 * Tests that several worlds can live in one process without sharing state. Static accessors such
 * as Scoreboard::instance, Time and FindEntity answer for the current world, so the tests make a
 * world current, by a scope or by MakeCurrent, before they use them. Calls on a World object
 * itself need no such step.
 */
#include <gtest/gtest.h>

#include "Probes.h"
#include "engine/core/Instance.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
class Scoreboard : public Component {
    TR_COMPONENT(Scoreboard, Component)
public:
    // One static object serves all worlds: what it yields depends on the world that is current
    // when it is read.
    static inline Instance<Scoreboard> instance;
    int score = 0;
    void OnCreate() override { instance = this; }
    void Update() override { ++score; }
    static void Reflect(TypeBuilder<Scoreboard>& t) { t.ExecutionOrder(-1000); }
};
TR_REGISTER_COMPONENT(Scoreboard)
}  // namespace

TEST(Worlds, TwoWorldsDoNotSeeEachOthersInstancesOrObjects) {
    World a(WorldOptions{.name = "a"});
    World b(WorldOptions{.name = "b"});
    Scoreboard* boardA = a.CreateEntity("Board")->AddComponent<Scoreboard>();
    Scoreboard* boardB = b.CreateEntity("Board")->AddComponent<Scoreboard>();
    a.CreateEntity("OnlyInA");
    a.RunFrames(3);
    b.RunFrames(5);
    {
        // The scope makes this world current until the block ends; the second block then asks the
        // same questions of the other world.
        World::Scope in(a);
        EXPECT_EQ(Scoreboard::instance.Get(), boardA);
        EXPECT_EQ(Time::FrameCount(), 3);
    }
    {
        World::Scope in(b);
        EXPECT_EQ(Scoreboard::instance.Get(), boardB);
        EXPECT_EQ(Time::FrameCount(), 5);
        EXPECT_EQ(FindEntity("OnlyInA"), nullptr);
    }
    EXPECT_EQ(boardA->score, 3);  // started and updated from the first frame on
    EXPECT_EQ(boardB->score, 5);
}

TEST(Worlds, AnInstanceSlotEmptiesWhenItsComponentIsDestroyed) {
    World w;
    w.MakeCurrent();
    Entity* e = w.CreateEntity("Board");
    e->AddComponent<Scoreboard>();
    ASSERT_TRUE(Scoreboard::instance);
    w.Destroy(e);
    // The slot is checked after one more step, so the test does not demand that it is empty
    // straight after Destroy.
    w.Step(1.0 / 60);
    EXPECT_FALSE(Scoreboard::instance);
}

TEST(Worlds, SeededRandomSourcesRepeat) {
    World a(WorldOptions{.seed = 7});
    World b(WorldOptions{.seed = 7});
    // Each pass draws once from both worlds, which keeps the two sequences level while they are
    // compared.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Random().Range(0, 1000), b.Random().Range(0, 1000));
    float v = a.Random().Range(2.0f, 3.0f);
    EXPECT_GE(v, 2.0f);
    EXPECT_LE(v, 3.0f);
    // A range with equal ends is allowed and yields that value.
    EXPECT_EQ(a.Random().Range(5, 5), 5);
}

TEST(Worlds, LocalTimeOfDayCanBeInjected) {
    World w;
    World::Scope in(w);
    w.GetTime().localClock = [] { return LocalDateTime{2026, 12, 24, 18, 30, 0, 358}; };
    EXPECT_EQ(Time::LocalNow().hour, 18);
    EXPECT_EQ(Time::LocalNow().day, 24);
}
