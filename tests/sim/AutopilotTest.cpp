// The autopilot plays a character through the input controller alone: from one seed the same
// inputs every time, walking about, hopping and flying, turning towards a player in sight and
// firing, and once it lets go it touches nothing again.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CharacterFixture.h"
#include "character/GameInputController.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/BoxCollider.h"
#include "match/GameController.h"
#include "sim/Autopilot.h"

using namespace chartest;
using game::ControlAction;
using ActionKind = game::ControlAction::Kind;

namespace {

// A floor, our character as the local player, the input controller of the game window and an
// autopilot; another player's character stands `otherAt`.
struct Arena {
    // The default place for the other character, 200 units along z, keeps it out of the
    // autopilot's sight, so the wandering test can expect no shot. Tests of aiming pass a nearer
    // spot.
    explicit Arena(std::uint64_t seed, engine::Vec3 otherAt = {0, 0, 200}) {
        engine::Log::SetEcho(false);
        engine::World::Scope scope(world);
        AddCharacterTemplate(world);
        engine::Entity* ground = world.CreateEntity("Ground");
        // The box is one unit high and centred at -0.5, so its top lies at y = 0, where the
        // characters' feet are placed. It reaches 200 units each way from the origin.
        ground->GetTransform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->SetSize({400, 1, 400});
        me = Spawn({0, 0, 0});
        other = Spawn(otherAt);
        engine::Entity* e = world.CreateEntity("GameController");
        e->AddComponent<engine::NetworkView>();
        match = e->AddComponent<game::GameController>();
        // The autopilot is handed no character here. The match says which one is ours and which
        // belongs to another player, so both fields must be filled before the first frame runs.
        match->OurPlayer = me->GetEntity().GetComponent<TestLife>();
        match->OtherPlayers.push_back(other->GetEntity().GetComponent<TestLife>());
        input = world.CreateEntity("GameWindow")->AddComponent<game::GameInputController>();
        pilot = world.CreateEntity("Autopilot")->AddComponent<game::Autopilot>();
        pilot->Seed(seed);
        // Records what the autopilot does to its controls, in order. The callback captures this,
        // so an Arena has to stay where it was built.
        pilot->Controls().onAction = [this](const ControlAction& a) { actions.push_back(a); };
    }
    // Echo is a static setting of the log, not one of this world, so it has to be turned back on
    // for whatever runs next.
    ~Arena() { engine::Log::SetEcho(true); }

    game::CharacterMotor* Spawn(engine::Vec3 feet) {
        engine::InstantiateParams params;
        params.position = feet;
        engine::Entity* e = world.InstantiateTemplate("TestCharacter", params);
        return e->GetComponent<game::CharacterMotor>();
    }

    void Run(double seconds) {
        engine::World::Scope scope(world);
        // Rounds to whole frames at 60 a second: 0.1 gives 6.5, cut to 6 frames, and 1.0 / 60
        // gives 1.5, cut to 1. Without the 0.5, a product a hair under a whole number would lose a
        // frame.
        world.RunFrames(static_cast<int>(seconds * 60 + 0.5), kFrame);
    }

    // An empty name counts the actions of that kind whatever they are called, which is how the
    // tests count looks.
    int Count(ActionKind kind, const std::string& name = "") const {
        int n = 0;
        for (const ControlAction& a : actions)
            if (a.kind == kind && (name.empty() || a.name == name)) ++n;
        return n;
    }

    // The pointers below refer to components living in this world's entities. Nothing here deletes
    // them, and they are of use only as long as the world lasts.
    engine::World world;
    game::CharacterMotor* me = nullptr;
    game::CharacterMotor* other = nullptr;
    game::GameController* match = nullptr;
    game::GameInputController* input = nullptr;
    game::Autopilot* pilot = nullptr;
    std::vector<ControlAction> actions;
};

TEST(Autopilot, TheSameSeedPlaysTheSameInputsAndAnotherSeedOthers) {
    // Each arena has a world of its own and they run one after another, so equal lists also show
    // that the first run left nothing behind that changes the second.
    Arena first(7), again(7), other(8);
    first.Run(20);
    again.Run(20);
    other.Run(20);
    // Two empty lists would be equal as well, so the comparison means something only once a fair
    // number of inputs is recorded.
    ASSERT_GT(first.actions.size(), 20u);
    EXPECT_EQ(first.actions, again.actions);
    EXPECT_NE(first.actions, other.actions);
}

TEST(Autopilot, WandersHopsAndFliesThroughTheControls) {
    Arena arena(7);
    engine::Vec3 start = arena.me->GetTransform().Position();
    bool flew = false, rose = false;
    double walked = 0;
    engine::Vec3 last = start;
    // The 2400 frames are run one at a time because flying and rising are passing states, which a
    // look at the end of the run could miss.
    for (int frame = 0; frame < 60 * 40; ++frame) {
        arena.Run(1.0 / 60);
        engine::Vec3 p = arena.me->GetTransform().Position();
        // Sums the path frame by frame instead of measuring from the start, so walking in circles
        // counts too. Height is left out, so hops and flights add nothing by going up and down.
        walked += (engine::Vec3{p.x, 0, p.z} - engine::Vec3{last.x, 0, last.z}).Magnitude();
        last = p;
        flew = flew || arena.me->isJetFlying;
        rose = rose || arena.me->vertVelocity > 5;
    }
    EXPECT_GT(walked, 100.0) << "forty seconds of wandering";
    EXPECT_TRUE(rose) << "it jumped";
    EXPECT_TRUE(flew) << "it flew the jetpack";
    EXPECT_GT(arena.Count(ActionKind::Press, "Jump"), 3);
    // The run may end while jump is still down, and that press has no release yet: 9 presses then
    // go with 8 releases and one held button.
    EXPECT_EQ(arena.Count(ActionKind::Press, "Jump"), arena.Count(ActionKind::Release, "Jump") +
                                                    (arena.pilot->Controls().IsHeld("Jump") ? 1 : 0));
    EXPECT_EQ(arena.Count(ActionKind::Press, "Shoot"), 0) << "nobody in sight: no shots";
}

TEST(Autopilot, TurnsTowardsAPlayerInSightAndFiresWhenFacingThem) {
    // Ahead and to the right: the view is dragged right, and once within the cone it fires.
    Arena right(7, {6, 0, 20});
    // Six frames: enough for the view to start turning, too few for it to come round to the other
    // player.
    right.Run(0.1);
    engine::World::Scope scope(right.world);
    EXPECT_GT(right.Count(ActionKind::Look), 0);
    ASSERT_FALSE(right.actions.empty());
    bool draggedRight = false;
    // One look with a clear pull to the right is enough. The threshold of 1 leaves out tiny
    // sideways movements.
    for (const ControlAction& a : right.actions)
        if (a.kind == ActionKind::Look && a.value.x > 1) draggedRight = true;
    EXPECT_TRUE(draggedRight);
    // The other player stands 6 across and 20 ahead, an angle of atan(0.3) or about 16.7 degrees
    // from straight on.
    EXPECT_EQ(right.Count(ActionKind::Press, "Shoot"), 0) << "16 degrees off: not yet";

    // Half a unit across at 20 ahead is only about 1.4 degrees off, so the autopilot may fire
    // without having to turn far first.
    Arena ahead(7, {0.5f, 0, 20});
    ahead.Run(0.1);
    // Exactly one press in six frames: the trigger is held down, not pressed anew in each frame.
    EXPECT_EQ(ahead.Count(ActionKind::Press, "Shoot"), 1);
    EXPECT_TRUE(ahead.me->isNowShooting);
}

TEST(Autopilot, UnarmedItAimsAtAPlayerInSightButNeverFiresOrThrows) {
    Arena ahead(7, {0.5f, 0, 20});
    // Set before the first frame, since this target is near enough to straight ahead to be fired
    // at within a few frames.
    ahead.pilot->armed = false;
    ahead.Run(40);
    // Shows that the autopilot was at work on the view, so the zero counts below do not come from
    // an idle run.
    EXPECT_GT(ahead.Count(ActionKind::Look), 0);
    EXPECT_EQ(ahead.Count(ActionKind::Press, "Shoot"), 0);
    EXPECT_EQ(ahead.Count(ActionKind::Press, "GrenadeThrow"), 0);
    EXPECT_FALSE(ahead.me->isNowShooting);
}

TEST(Autopilot, OnceItLetsGoEveryControlIsUpAndStaysUp) {
    Arena arena(7, {0, 0, 40});
    // Three frames are enough here, because the other player stands straight ahead and no turn is
    // needed before firing.
    arena.Run(0.05);
    ASSERT_TRUE(arena.me->isNowShooting);
    {
        // Firing, walking and holding jump on into a flight.
        engine::World::Scope scope(arena.world);
        // Pressed through the autopilot's own controls, so the button counts as held there and
        // letting go has to release it like the others.
        arena.pilot->Controls().Press(*game::FindControlButton("Jump"));
    }
    bool both = false;
    // Waits at most 300 frames for one in which flight and firing coincide, and stops there, so
    // that both are still going on when the controls are let go.
    for (int frame = 0; frame < 5 * 60 && !both; ++frame) {
        arena.Run(1.0 / 60);
        both = arena.me->isJetFlying && arena.me->isNowShooting;
    }
    ASSERT_TRUE(both);
    // The character must be walking as well, or the later check for a zero direction would prove
    // nothing.
    ASSERT_NE(arena.me->moveNormalDir, engine::Vec2{});
    {
        engine::World::Scope scope(arena.world);
        arena.pilot->LetGoOfEverything();
    }
    // Counted after letting go, so releases recorded during that call are already included and
    // only later actions would change the size.
    size_t after = arena.actions.size();
    arena.Run(0.05);
    EXPECT_FALSE(arena.me->isJetFlying);
    EXPECT_FALSE(arena.me->isNowShooting);
    EXPECT_EQ(arena.me->moveNormalDir, engine::Vec2{});
    // Three seconds give the character time to come down from its flight and land before its
    // resting place is noted.
    arena.Run(3);
    EXPECT_EQ(arena.actions.size(), after) << "no control is touched after letting go";
    EXPECT_TRUE(arena.me->IsGrounded());
    engine::Vec3 settled = arena.me->GetTransform().Position();
    arena.Run(1);
    // Over a further second the character may move less than a ten-thousandth of a unit, so no
    // leftover push or slide goes unnoticed.
    EXPECT_LT((arena.me->GetTransform().Position() - settled).Magnitude(), 1e-4f);
}

}  // namespace

namespace {

TEST(Autopilot, DeadItWaitsForTheContinueButtonThenPlaysOn) {
    Arena arena(7);
    arena.Run(1);
    {
        engine::World::Scope scope(arena.world);
        // The character has 70 points, so this single hit takes exactly all of them.
        arena.me->ApplyDamage(70, 0);
    }
    arena.Run(0.1);
    ASSERT_LE(arena.me->HP(), 0.0f);
    EXPECT_EQ(arena.me->moveNormalDir, engine::Vec2{}) << "hands off while dead";
    // Together with the 0.1 seconds already run since the hit, this stops about 0.1 seconds short
    // of kContinueAfter, so a respawn that comes early is caught.
    arena.Run(game::Autopilot::kContinueAfter - 0.2);
    EXPECT_LE(arena.me->HP(), 0.0f) << "the continue button is not ready yet";
    // Covers the last tenth of the wait and leaves over two seconds for the press, the respawn and
    // the healing.
    arena.Run(2.5);
    EXPECT_FLOAT_EQ(arena.me->HP(), 70) << "respawned and healed";
    arena.Run(1);
    EXPECT_NE(arena.me->moveNormalDir, engine::Vec2{}) << "and walking again";
}

}  // namespace
