/*
 * Runs coroutines on a component while the tests step the World by hand, and checks when each one
 * resumes or ends. Calling a routine method only creates it; StartRoutine runs the body up to its
 * first wait, and later Steps carry it on. The bodies log their progress in the walker's steps,
 * which the tests compare after each Step. A routine's life follows its entity being active, not
 * its component being enabled.
 */
#include <gtest/gtest.h>

#include "Probes.h"
#include "engine/core/Routine.h"

using namespace engine;

namespace {
class Walker : public Component {
    TR_COMPONENT(Walker, Component)
public:
    std::vector<std::string> steps;
    bool gate = false;

    Routine Walk() {
        steps.push_back("begin");
        co_await NextFrame();
        steps.push_back("frame");
        // At 60 frames a second 0.5 s would fall exactly on frame 30, where rounding decides the
        // outcome. 0.51 s lies clearly between frames 30 and 31.
        co_await WaitSeconds(0.51f);
        steps.push_back("half-second");
        // Walk stays suspended until Nested has finished, and goes on in the same frame in which
        // it does.
        co_await Nested();
        steps.push_back("after-nested");
        co_await WaitUntil([this] { return gate; });
        steps.push_back("gate");
        co_await EndOfFrame();
        steps.push_back("end-of-frame");
    }
    Routine Nested() {
        steps.push_back("nested");
        co_await NextFrame();
        steps.push_back("nested-done");
    }
    // Disables its own component inside the routine, as the player cameras do.
    Routine DisableSelfThenGoOn() {
        SetEnabled(false);
        co_await NextFrame();
        steps.push_back("still-running");
    }
    Routine Forever() {
        for (;;) {
            steps.push_back("tick");
            co_await NextFrame();
        }
    }
    Routine StopsItself() {
        steps.push_back("before-stop");
        // The body is still running at this point, so it cannot be torn down here; the stop takes
        // hold at the next wait. It works by name, so the routine must be started as "self".
        StopRoutine("self");
        co_await NextFrame();
        steps.push_back("after-stop");
    }
    Routine Throws() {
        co_await NextFrame();
        // Thrown after a wait, so the error comes up inside a Step and not in the call to
        // StartRoutine.
        throw std::runtime_error("boom");
    }
};
TR_REGISTER_COMPONENT(Walker)

class Routines : public ::testing::Test {
protected:
    void SetUp() override { walker = world.CreateEntity("W")->AddComponent<Walker>(); }
    World world;
    // Owned by the world, so it must not be used once its entity has been destroyed.
    Walker* walker;
};
}  // namespace

TEST_F(Routines, RunAtOnceUpToTheFirstWaitThenThroughEveryKindOfWait) {
    world.Step(1.0 / 60);
    auto handle = walker->StartRoutine(walker->Walk(), "walk");
    EXPECT_EQ(walker->steps, std::vector<std::string>{"begin"});
    world.Step(1.0 / 60);
    EXPECT_EQ(walker->steps.back(), "frame");
    world.RunFrames(29);  // 0.48 s after the wait began
    EXPECT_EQ(walker->steps.back(), "frame");
    // These make 31 frames, about 0.517 s, so the wait ends and Walk runs straight on into Nested,
    // up to its first wait.
    world.RunFrames(2);
    EXPECT_EQ(walker->steps.back(), "nested");
    world.Step(1.0 / 60);
    EXPECT_EQ(walker->steps.back(), "after-nested");
    world.RunFrames(3);
    EXPECT_EQ(walker->steps.back(), "after-nested");
    EXPECT_TRUE(handle.IsRunning());
    walker->gate = true;
    world.Step(1.0 / 60);
    // The condition and the end of the same frame both pass in one step.
    EXPECT_EQ(walker->steps.back(), "end-of-frame");
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(Routines, StopByNameAndByHandle) {
    walker->StartRoutine(walker->Forever(), "a");
    auto b = walker->StartRoutine(walker->Forever(), "b");
    world.Step(1.0 / 60);
    // Each routine ticks once when started and once in the Step, making 4. After "a" stops, only
    // "b" adds a tick.
    EXPECT_EQ(walker->steps.size(), 4u);
    walker->StopRoutine("a");
    world.Step(1.0 / 60);
    EXPECT_EQ(walker->steps.size(), 5u);
    walker->StopRoutine(b);
    world.RunFrames(3);
    EXPECT_EQ(walker->steps.size(), 5u);
}

TEST_F(Routines, StopWhenTheObjectIsDeactivatedButNotWhenTheComponentIsDisabled) {
    walker->StartRoutine(walker->DisableSelfThenGoOn());
    world.Step(1.0 / 60);
    EXPECT_EQ(walker->steps, std::vector<std::string>{"still-running"});
    walker->StartRoutine(walker->Forever());
    walker->GetEntity().SetActive(false);
    // Taken after the deactivation, so any later tick would show as a larger size.
    size_t n = walker->steps.size();
    world.RunFrames(3);
    EXPECT_EQ(walker->steps.size(), n);
    walker->GetEntity().SetActive(true);
    world.RunFrames(3);
    EXPECT_EQ(walker->steps.size(), n);  // not resumed by reactivation
}

TEST_F(Routines, StoppingItselfEndsAtItsNextWait) {
    walker->StartRoutine(walker->StopsItself(), "self");
    world.RunFrames(2);
    EXPECT_EQ(walker->steps, std::vector<std::string>{"before-stop"});
}

TEST_F(Routines, StopWhenTheObjectIsDestroyed) {
    walker->StartRoutine(walker->Forever());
    world.Destroy(&walker->GetEntity());
    world.RunFrames(3);
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(Routines, AnErrorInsideARoutineIsLoggedAndEndsOnlyThatRoutine) {
    auto h = walker->StartRoutine(walker->Throws());
    walker->StartRoutine(walker->Forever());
    world.RunFrames(3);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(world.Logs().Contains("boom"));
    // The second routine ticks at its start and again in later frames, which shows that the error
    // did not stop it.
    EXPECT_GE(walker->steps.size(), 3u);
}

TEST_F(Routines, CannotStartOnAnInactiveObject) {
    walker->GetEntity().SetActive(false);
    auto h = walker->StartRoutine(walker->Forever());
    EXPECT_FALSE(h.IsRunning());
    // Forever would log a tick before its first wait, so an empty list proves that the body never
    // began.
    EXPECT_TRUE(walker->steps.empty());
}
