// The owner's locomotion: gravity and its limit, ground contact, stick speeds, the jump buffer
// and the jetpack climb.
#include <algorithm>

#include "CharacterFixture.h"
#include "character/GameInputController.h"
#include "character/JetPack.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/ParticleSystem.h"

using namespace chartest;
using engine::Vec2;
using engine::Vec3;

namespace {

// Steps a character through falls, walks, jumps and climbs and compares the results with plain
// arithmetic at 60 frames a second. Gravity takes 20 / 60 off vertVelocity each frame, and
// moveNormalDir sets the horizontal speed. Ground contact is reported by one frame's move and
// acted on in the next, so tests that rely on contact step first. Several tests write the motor's
// fields between steps to set up an exact moment.
class Locomotion : public CharacterTest {};

float Y(game::CharacterMotor* m) {
    return m->GetTransform().Position().y;
}

TEST_F(Locomotion, TheCharacterTakesTheGlobalScale) {
    game::CharacterMotor* motor = Spawn({0, 0, 0});
    ASSERT_NE(motor, nullptr);
    EXPECT_EQ(motor->GetTransform().LocalScale(), Vec3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(motor->characterController.Get(),
              motor->GetEntity().GetComponent<engine::CharacterController>());
}

TEST_F(Locomotion, FallingSpeedStopsGrowingAtThirty) {
    game::CharacterMotor* motor = Spawn({0, 500, 0});
    float lowest = 0;
    // 180 frames are 3 seconds, and at 20 a second the limit of 30 is reached after 1.5. The
    // lowest value is kept so that an overshoot on the way would show.
    for (int i = 0; i < 180; ++i) {
        Step();
        lowest = std::min(lowest, motor->vertVelocity);
    }
    EXPECT_FLOAT_EQ(motor->vertVelocity, -30.0f);
    EXPECT_FLOAT_EQ(lowest, -30.0f);
    EXPECT_NEAR(motor->timeInAir, 3.0f, 1e-3f);
    // The last second fell at exactly the limit.
    float before = Y(motor);
    Step(60);
    EXPECT_NEAR(before - Y(motor), 30.0f, 0.01f);
}

TEST_F(Locomotion, StandingOnTheGroundBuildsNoDownwardSpeed) {
    Ground();
    game::CharacterMotor* motor = Spawn({0, 2, 0});
    ASSERT_GT(StepUntilGrounded(motor), 0);
    // A drop of 2 units under a gravity of 20 takes about 0.45 seconds, and the clock still holds
    // that time in the frame that reports contact.
    EXPECT_GT(motor->timeInAir, 0.4f) << "the landing frame's move reports ground afterwards";
    // Each frame pushes down by one frame of gravity at most, so the capsule keeps touching
    // the ground, and the speed is reset before it reaches -1 and a frame's worth more.
    for (int i = 0; i < 120; ++i) {
        Step();
        ASSERT_TRUE(motor->IsGrounded()) << "frame " << i;
        ASSERT_EQ(motor->timeInAir, 0.0f);
        ASSERT_LE(motor->vertVelocity, 0.0f);
        // A speed just above -1 can take one more frame of gravity before it is reset, which makes
        // the bound about -1.333.
        ASSERT_GE(motor->vertVelocity, -1.0f - 20.0f / 60.0f - 1e-4f);
    }
    EXPECT_NEAR(Y(motor), 0.0f, 0.1f);
}

struct StickCase {
    const char* name;
    bool onGround;
    Vec2 stick;
    float yaw;
    Vec3 velocity;  // expected, units per second
};

class StickSpeed : public CharacterTest, public ::testing::WithParamInterface<StickCase> {};

// Full deflection means 7 units a second on the ground and 14 in the air, relative to the
// character's heading. At yaw 90 forward is +x, so a stick of (0, -0.25) in the air gives -0.25 *
// 14 = -3.5 along x.
TEST_P(StickSpeed, HorizontalSpeedScalesWithDeflectionAndDoublesInTheAir) {
    const StickCase& c = GetParam();
    if (c.onGround) Ground();
    game::CharacterMotor* motor = Spawn({0, c.onGround ? 0.0f : 300.0f, 0}, c.yaw);
    // Aimed straight ahead, so that starting to walk keeps the heading.
    motor->TargetAndLookPoint =
        motor->GetTransform().Position() + motor->GetTransform().Forward() * 100;
    Step(3);
    ASSERT_EQ(motor->IsGrounded(), c.onGround);
    motor->moveNormalDir = c.stick;
    Vec3 start = motor->GetTransform().Position();
    Step(30);
    Vec3 moved = motor->GetTransform().Position() - start;
    // Thirty frames are 0.5 seconds, so this division turns the distance into units a second.
    EXPECT_NEAR(moved.x / 0.5f, c.velocity.x, 0.05f);
    EXPECT_NEAR(moved.z / 0.5f, c.velocity.z, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StickSpeed,
    ::testing::Values(StickCase{"HalfForwardOnGround", true, {0, 0.5f}, 0, {0, 0, 3.5f}},
                      StickCase{"HalfForwardInAir", false, {0, 0.5f}, 0, {0, 0, 7.0f}},
                      StickCase{"FullRightOnGround", true, {1, 0}, 0, {7, 0, 0}},
                      StickCase{"ForwardWhenFacingRight", true, {0, 1}, 90, {7, 0, 0}},
                      StickCase{"BackWhenFacingRightInAir", false, {0, -0.25f}, 90, {-3.5f, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Locomotion, ReleasingTheStickStopsInTheSameFrame) {
    Ground();
    game::CharacterMotor* motor = Spawn({0, 0, 0});
    motor->moveNormalDir = {0, 1};
    Step(10);
    Vec3 before = motor->GetTransform().Position();
    motor->moveNormalDir = {};
    Step();
    Vec3 after = motor->GetTransform().Position();
    EXPECT_FLOAT_EQ(after.x, before.x);
    EXPECT_FLOAT_EQ(after.z, before.z);
}

TEST_F(Locomotion, ADeadCharacterDoesNotWalkButStillFalls) {
    game::CharacterMotor* motor = Spawn({0, 50, 0});
    // Without this step the start-up would come after the 0 set below and fill the hit points
    // again.
    Step();  // starts at full health
    motor->playerInfo.hitPoints = 0;
    motor->moveNormalDir = {1, 1};
    Vec3 start = motor->GetTransform().Position();
    Step(30);
    Vec3 now = motor->GetTransform().Position();
    EXPECT_EQ(now.x, start.x);
    EXPECT_EQ(now.z, start.z);
    EXPECT_EQ(now.y, start.y) << "the capsule is not moved at all";
    // Gravity has run for 31 frames, the first one and these 30, which gives about -10.33.
    EXPECT_NEAR(motor->vertVelocity, -20.0f * 31 / 60, 1e-3f)
        << "the vertical speed is still integrated";
}

TEST_F(Locomotion, ACharacterInAVehicleDoesNotMoveByItself) {
    game::CharacterMotor* motor = Spawn({0, 50, 0});
    motor->isInCar = true;
    motor->moveNormalDir = {0, 1};
    Vec3 start = motor->GetTransform().Position();
    Step(10);
    // The whole position is compared, height included, so not even gravity moves a character in a
    // vehicle.
    EXPECT_EQ(motor->GetTransform().Position(), start);
}

// ---- the jump buffer ----------------------------------------------------------------------

struct JumpCase {
    int framesBeforeLanding;
    bool jumps;
};

class JumpBuffer : public CharacterTest, public ::testing::WithParamInterface<JumpCase> {};

// The frame in which a character dropped from 3 units first reports ground.
int LandingFrame() {
    // The same drop runs in a world of its own, so the landing frame is measured without advancing
    // the test's world.
    engine::World reference;
    engine::World::Scope scope(reference);
    AddCharacterTemplate(reference);
    engine::Entity* ground = reference.CreateEntity("Ground");
    // The box is 1 high, so a centre at -0.5 puts its top at height 0.
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({50, 1, 50});
    engine::InstantiateParams params;
    params.position = Vec3{0, 3, 0};
    auto* motor = reference.InstantiateTemplate("TestCharacter", params)
                      ->GetComponent<game::CharacterMotor>();
    for (int frame = 1; frame < 300; ++frame) {
        reference.Step(kFrame);
        if (motor->IsGrounded()) return frame;
    }
    // No contact within 299 frames. The caller's check for more than 25 fails on this value too.
    return -1;
}

// The cases pin the buffer's length: a press 9 frames early (0.15 seconds) still counts, and one
// 10 frames early (about 0.167) does not.
TEST_P(JumpBuffer, APressShortlyBeforeLandingJumpsOnLanding) {
    const JumpCase& c = GetParam();
    int landing = LandingFrame();
    ASSERT_GT(landing, 25) << "the drop must be long enough for the earliest press";
    Ground();
    game::CharacterMotor* motor = Spawn({0, 3, 0});
    Match(motor, game::CameraMode::TPS);
    world.CreateEntity("GameWindow")->AddComponent<game::GameInputController>();
    // Space goes down in frame P; the ground is first reported in frame P + framesBeforeLanding.
    int press = landing - c.framesBeforeLanding;
    // Stops one frame short, so that the key queued below is first seen in the step numbered
    // press.
    Step(press - 1);
    ASSERT_FALSE(motor->IsGrounded());
    world.System<engine::InputSystem>()->QueueKey(engine::KeyCode::Space, true);
    // Starts at the falling speed, which is negative, and stays at or below 0 unless a jump
    // happens. A jump sets 11 and the same frame takes 20 / 60 off, so the highest value seen is
    // about 10.67, enough for the check against 10.
    float highestSpeed = motor->vertVelocity;
    for (int frame = press; frame < landing + 20; ++frame) {
        Step();
        highestSpeed = std::max(highestSpeed, motor->vertVelocity);
    }
    if (c.jumps) {
        EXPECT_GT(highestSpeed, 10.0f) << "jumped with the jump speed of 11";
        EXPECT_GT(Y(motor), 1.0f);
    } else {
        EXPECT_LE(highestSpeed, 0.0f);
        EXPECT_TRUE(motor->IsGrounded());
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, JumpBuffer,
                         ::testing::Values(JumpCase{1, true}, JumpCase{5, true}, JumpCase{9, true},
                                           JumpCase{10, false}, JumpCase{20, false}),
                         [](const auto& info) {
                             return std::to_string(info.param.framesBeforeLanding) + "Frames";
                         });

TEST_F(Locomotion, AJumpOnTheGroundLeavesAtOnceAndComesBack) {
    Ground();
    game::CharacterMotor* motor = Spawn({0, 0, 0});
    Step(5);
    // On the ground the speed changes inside this call, with no step needed. Twenty frames later
    // the height is about 2.5, well over the 1.5 asked for.
    motor->Jump();
    EXPECT_FLOAT_EQ(motor->vertVelocity, 11.0f);
    Step(20);
    EXPECT_GT(Y(motor), 1.5f);
    EXPECT_GT(StepUntilGrounded(motor), 0);
    EXPECT_NEAR(Y(motor), 0.0f, 0.1f);
}

struct RejumpCase {
    const char* what;
    float vertVelocity, timeInAir;
    bool jumps;
};

class Rejump : public CharacterTest, public ::testing::WithParamInterface<RejumpCase> {};

// Still rising fast a while after leaving the ground (a hop that lands on a ledge at once),
// the character jumps again as it touches down.
TEST_P(Rejump, RisingFastAfterAWhileInTheAirArmsTheJump) {
    const RejumpCase& c = GetParam();
    Ground();
    game::CharacterMotor* motor = Spawn({0, 0, 0});
    Step(5);
    ASSERT_TRUE(motor->IsGrounded());
    // Both fields are planted while the character touches the ground, so the next step takes this
    // for a landing after time in the air.
    motor->vertVelocity = c.vertVelocity;
    motor->timeInAir = c.timeInAir;
    Step();
    // An armed jump replaces the speed and gives 11 - 0.333 = 10.667. Otherwise the planted speed
    // just loses a frame of gravity, so 1.5 becomes 1.167 and contact does not set it to zero.
    float expected = (c.jumps ? 11.0f : c.vertVelocity) - 20.0f / 60.0f;
    EXPECT_NEAR(motor->vertVelocity, expected, 1e-4f);
}

// The cases bracket two limits that must both be passed: a speed between 1.5 and 2.5, and a time
// in the air between 0.15 and 0.25 seconds.
INSTANTIATE_TEST_SUITE_P(Cases, Rejump,
                         ::testing::Values(RejumpCase{"FastAfterAWhile", 5, 0.3f, true},
                                           RejumpCase{"JustOverBothThresholds", 2.5f, 0.25f, true},
                                           RejumpCase{"TooSlow", 1.5f, 0.3f, false},
                                           RejumpCase{"TooSoon", 5, 0.15f, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// ---- the jetpack --------------------------------------------------------------------------

TEST_F(Locomotion, TheJetpackRegistersWithItsCharacter) {
    game::CharacterMotor* motor = Spawn({0, 0, 0});
    game::JetPack* jetPack = JetPackOf(motor);
    ASSERT_NE(jetPack, nullptr);
    EXPECT_EQ(jetPack->myPlayer.Get(), motor);
    ASSERT_EQ(jetPack->jetFlames.size(), 1u);
    EXPECT_NE(jetPack->jetFlames[0].Get(), nullptr);
}

TEST_F(Locomotion, HeldJetpackClimbsAtASteadySpeedWhateverTheFall) {
    game::CharacterMotor* motor = Spawn({0, 100, 0});
    Step(60);
    ASSERT_LT(motor->vertVelocity, -15.0f);
    game::JetPack* jetPack = JetPackOf(motor);
    jetPack->StartFlight();
    EXPECT_TRUE(jetPack->isRunning);
    EXPECT_TRUE(motor->isJetFlying);
    EXPECT_TRUE(jetPack->jetFlames[0]->IsEmitting()) << "the flames start";
    Step();
    // The climb replaces the fall of about -20 instead of adding to it, and stays the same for as
    // long as the jetpack is held.
    EXPECT_FLOAT_EQ(motor->vertVelocity, 8.95f);
    float start = Y(motor);
    Step(60);
    EXPECT_FLOAT_EQ(motor->vertVelocity, 8.95f);
    EXPECT_NEAR(Y(motor) - start, 8.95f, 0.01f);

    // Released, it keeps rising briefly, then falls under gravity from its speed.
    jetPack->StopFlight();
    EXPECT_FALSE(motor->isJetFlying);
    EXPECT_FALSE(jetPack->jetFlames[0]->IsEmitting());
    float released = Y(motor);
    Step(10);
    EXPECT_GT(Y(motor), released);
    // Ten frames of gravity take off 3.333, so the character still rises at about 5.62.
    EXPECT_NEAR(motor->vertVelocity, 8.95f - 20.0f * 10 / 60, 1e-3f);
    Step(60);
    EXPECT_LT(motor->vertVelocity, 0.0f);
    // Coasting up from 8.95 gains at most 8.95 * 8.95 / 40, about 2.0, so 2.1 leaves hardly any
    // room for thrust after the release.
    EXPECT_LT(Y(motor), released + 2.1f);
}

TEST_F(Locomotion, TouchingDownFromAFallWithTheJetpackHeldKeepsTheClimb) {
    Ground();
    game::CharacterMotor* motor = Spawn({0, 3, 0});
    // Falling until the frame the ground is first reported: a landing, after long in the air.
    int frames = 0;
    while (!motor->IsGrounded() && frames < 120) {
        Step();
        ++frames;
    }
    ASSERT_TRUE(motor->IsGrounded());
    ASSERT_GT(motor->timeInAir, 0.1f) << "a landing, not standing";
    ASSERT_LT(motor->vertVelocity, -1.0f) << "coming down fast";
    // Flight starts in the gap between contact being reported and the next step handling it. That
    // step has to process the landing, which clears timeInAir, and still end with the full
    // climbing speed.
    JetPackOf(motor)->StartFlight();
    Step();
    EXPECT_FLOAT_EQ(motor->vertVelocity, 8.95f) << "the landing takes nothing off the climb";
    EXPECT_FLOAT_EQ(motor->timeInAir, 0) << "it did land";
    EXPECT_TRUE(motor->isJetFlying);
    float start = Y(motor);
    Step(30);
    EXPECT_NEAR(Y(motor) - start, 8.95f * 30 / 60, 0.05f);
}

TEST_F(Locomotion, LandingWithTheJetpackHeldKeepsTheClimb) {
    Ground();
    game::CharacterMotor* motor = Spawn({0, 0, 0});
    Step(5);
    ASSERT_TRUE(motor->IsGrounded());
    JetPackOf(motor)->StartFlight();
    Step();
    EXPECT_FLOAT_EQ(motor->vertVelocity, 8.95f);
    Step(30);
    // The climb began at height 0 and has lasted 31 frames, the one checked above and these 30, so
    // about 4.62 units.
    EXPECT_NEAR(Y(motor), 8.95f * 31 / 60, 0.1f);
}

}  // namespace
