// The character capsule: falling and landing, sliding, steps, slopes, scale, velocity, and how
// it meets bodies and casts.
#include <cmath>

#include "PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// Used for the moves as well as for the world's step, so that velocities derived from the frame
// time agree with the distances asked for.
constexpr float kFrame = 1.0f / 60;

// The floor's surface is at height 0, and a character made with the default size has a radius of
// 0.5 and a height of 2. The expected positions below are worked out from these numbers.
class Controllers : public PhysicsTest {
protected:
    void SetUp() override { Floor(); }
    // Walks like the character motor: a horizontal velocity plus gravity it integrates itself.
    void Walk(CharacterController* cc, const Vec3& velocity, int frames) {
        for (int i = 0; i < frames; ++i) {
            // On the ground a small downward speed remains, about 0.017 units per frame, so that
            // the next move touches the floor again and keeps reporting it. In the air each frame
            // adds 20/60, about 0.33, to the speed.
            fall = cc->IsGrounded() ? -1.0f : fall - 20 * kFrame;
            cc->Move(Vec3(velocity.x, fall, velocity.z) * kFrame);
            world.Step(kFrame);
        }
    }
    Vec3 Feet(CharacterController* cc) { return cc->GetTransform().Position(); }
    // A ramp rising towards +x whose foot is at x = 2.
    void Ramp(float degrees) {
        float a = degrees * Math::Deg2Rad;
        // The box is 10 long, so its centre lies 5 up the slope from the foot. At 40 degrees that
        // is x = 2 + 3.83 and y = 3.21, and the middle of the lower end comes out at x = 2, y = 0.
        Entity* ramp = Box("Ramp", {2 + 5 * std::cos(a), 5 * std::sin(a), 0}, {10, 0.2f, 6});
        ramp->GetTransform().SetRotation(Quat::AngleAxis(degrees, Vec3::Forward()));
    }
    // Belongs to the fixture and not to a character, so a fall goes on from one Walk call to the
    // next. Two characters walked in turn would share it.
    float fall = 0;
};

TEST_F(Controllers, FallsAndLandsReportingGround) {
    CharacterController* cc = Character("Player", {0, 5, 0});
    world.Step(kFrame);
    // Ten frames of gravity add up to a drop of about 0.3 units, far from the floor 5 below. The
    // 60 frames after that are more than enough to land.
    Walk(cc, {}, 10);
    EXPECT_FALSE(cc->IsGrounded());
    EXPECT_LT(Feet(cc).y, 5);
    Walk(cc, {}, 60);
    EXPECT_TRUE(cc->IsGrounded());
    EXPECT_EQ(cc->Flags() & CollisionFlags::Below, CollisionFlags::Below);
    EXPECT_NEAR(Feet(cc).y, 0, 0.02f);
    EXPECT_NEAR(cc->Velocity().y, 0, 0.5f);
}

TEST_F(Controllers, StandingOnTheGroundAPushDownReportsGround) {
    // The feet start 0.005 above the floor, so the first push of 0.006 just reaches it. The second
    // starts in contact and must still report ground, without sinking in.
    CharacterController* cc = Character("Player", {0, 0.005f, 0});
    cc->Move({0, -0.006f, 0});
    EXPECT_TRUE(cc->IsGrounded());
    cc->Move({0, -0.006f, 0});
    EXPECT_TRUE(cc->IsGrounded());
    EXPECT_NEAR(Feet(cc).y, 0, 0.01f);
    cc->Move({0, 0.3f, 0});
    EXPECT_FALSE(cc->IsGrounded());
}

TEST_F(Controllers, ACapsuleStartingInsideAWallIsPushedOut) {
    Box("Wall", {2.5f, 1, 0}, {1, 4, 4});
    CharacterController* cc = Character("Player", {1.8f, 0, 0});
    cc->Move({0, -0.01f, 0});
    // The wall's near face is at x = 2, so a radius of 0.5 puts the free position at 1.5. At 1.8
    // the capsule began 0.3 deep in the wall.
    EXPECT_NEAR(Feet(cc).x, 1.5f, 0.02f);
    EXPECT_TRUE(cc->IsGrounded());
}

TEST_F(Controllers, AWallMovedIntoAStandingCapsulePushesItOut) {
    CharacterController* cc = Character("Player", {0, 0, 0});
    cc->Move({0, -0.01f, 0});
    Entity* door = Box("Door", {5, 1, 0}, {1, 4, 4});
    world.Step(kFrame);
    // The door is set down through its transform with no world step before the move, so the move
    // itself has to find it at its new place. Its near face is then at 0.2, and less the radius of
    // 0.5 the capsule ends at -0.3.
    door->GetTransform().SetPosition({0.7f, 1, 0});
    cc->Move({0, -0.01f, 0});
    EXPECT_NEAR(Feet(cc).x, -0.3f, 0.02f);
}

// Two characters put on one spot, or a copy shown where its owner stood a moment ago: the
// capsule that moves is neither shoved out of the other nor held in it.
TEST_F(Controllers, AnotherCapsuleOnTheSameSpotNeitherShovesNorHolds) {
    // The centres are 0.2 apart and the radii add up to 1, so the two overlap deeply from the
    // start. Neither may be treated as a wall that the other has to be pushed out of.
    CharacterController* standing = Character("Standing", {0, 0, 0});
    CharacterController* other = Character("Other", {0.2f, 0, 0});
    world.Step(kFrame);
    Walk(standing, {}, 120);
    EXPECT_NEAR(Feet(standing).x, 0, 1e-4f);
    EXPECT_NEAR(Feet(standing).z, 0, 1e-4f);
    EXPECT_TRUE(standing->IsGrounded());
    // The other one, moved into it from outside between frames, does not push it either.
    other->GetTransform().SetPosition({3, 0, 0});
    Walk(standing, {}, 5);
    other->GetTransform().SetPosition({0.5f, 0, 0});
    Walk(standing, {}, 30);
    EXPECT_NEAR(Feet(standing).x, 0, 1e-4f);
    // It walks out through the other's side as if it were not there.
    Walk(standing, {3, 0, 0}, 60);
    // One second at 3 units a second is the full distance, so any holding back by the other
    // capsule would show.
    EXPECT_NEAR(Feet(standing).x, 3, 0.05f);
}

TEST_F(Controllers, AnotherCapsuleThatDoesNotOverlapStillBlocks) {
    CharacterController* walker = Character("Walker", {0, 0, 0});
    Character("Other", {3, 0, 0});
    world.Step(kFrame);
    // Unhindered, 90 frames at 3 units a second would reach 4.5. The other capsule stops it at 3 -
    // 0.5 - 0.5 = 2.
    Walk(walker, {3, 0, 0}, 90);
    // Stopped at the other's side: both radii apart, give or take the gap kept.
    EXPECT_NEAR(Feet(walker).x, 2, 0.03f);
}

TEST_F(Controllers, SlidesAlongAWall) {
    Box("Wall", {2.5f, 1, 0}, {1, 4, 40});
    CharacterController* cc = Character("Player", {0, 0, 0});
    Walk(cc, {4, 0, 4}, 60);
    EXPECT_NEAR(Feet(cc).x, 1.5f, 0.02f);
    // The wall stops the movement along x at 1.5, but the 4 units asked for along z must come
    // through almost whole.
    EXPECT_GT(Feet(cc).z, 3.5f);
    EXPECT_NE(cc->Flags() & CollisionFlags::Sides, 0);
}

TEST_F(Controllers, ClimbsStepsUpToItsStepOffsetOnly) {
    struct StepCase {
        float height;
        bool climbs;
    };
    // The step offset is 0.3, so the cases lie on both sides of it: 0.25 must be climbed and 0.4
    // must not.
    const StepCase cases[] = {{0.1f, true}, {0.25f, true}, {0.4f, false}, {0.6f, false}};
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.height);
        Entity* step = Box("Step", {7, c.height * 0.5f, 0}, {10, c.height, 4});
        CharacterController* cc = Character("Player", {0, 0, 0});
        ASSERT_FLOAT_EQ(cc->StepOffset(), 0.3f);
        Walk(cc, {3, 0, 0}, 90);
        if (c.climbs) {
            EXPECT_NEAR(Feet(cc).y, c.height, 0.03f);
            EXPECT_GT(Feet(cc).x, 2.5f);
        } else {
            EXPECT_NEAR(Feet(cc).y, 0, 0.03f);
            // The step begins at x = 2, so a capsule that cannot climb it stands with its centre
            // one radius before it.
            EXPECT_NEAR(Feet(cc).x, 1.5f, 0.03f);
        }
        // The cases share one world, so the step and the character have to go before the next
        // round puts new ones in the same place.
        world.DestroyImmediate(step);
        world.DestroyImmediate(&cc->GetEntity());
    }
}

TEST_F(Controllers, WalksUpGentleSlopesAndStopsAtTheSlopeLimit) {
    struct SlopeCase {
        float degrees;
        bool climbs;
    };
    // The limit must lie between 40 and 55 degrees for these cases to hold; the test does not pin
    // it down further.
    for (SlopeCase c :
         {SlopeCase{25, true}, SlopeCase{40, true}, SlopeCase{55, false}, SlopeCase{70, false}}) {
        SCOPED_TRACE(c.degrees);
        Ramp(c.degrees);
        CharacterController* cc = Character("Player", {0, 0, 0}, 0.4f, 1.8f);
        Walk(cc, {4, 0, 0}, 120);
        if (c.climbs) {
            EXPECT_GT(Feet(cc).y, 1.5f);
            EXPECT_TRUE(cc->IsGrounded());
        } else {
            EXPECT_LT(Feet(cc).y, 0.4f);
            // The slope's foot is at x = 2, so a slope that is too steep may be touched but not
            // walked up.
            EXPECT_LT(Feet(cc).x, 2.2f);
        }
        world.DestroyImmediate(world.Find("Ramp"));
        world.DestroyImmediate(&cc->GetEntity());
    }
}

TEST_F(Controllers, VelocityIsTheDistanceActuallyMovedOverTheFrameTime) {
    Box("Wall", {2.5f, 1, 0}, {1, 4, 4});
    CharacterController* cc = Character("Player", {0, 0, 0});
    world.Step(kFrame);
    cc->Move({0.5f, 0, 0});
    EXPECT_NEAR(cc->Velocity().x, 0.5f / kFrame, 0.01f);
    cc->Move({5, 0, 0});  // only one unit of room left before the wall
    EXPECT_NEAR(Feet(cc).x, 1.5f, 0.01f);
    // Five units were asked for and one was covered, from 0.5 to 1.5. The velocity has to come
    // from that one unit: 60 a second and not 300.
    EXPECT_NEAR(cc->Velocity().x, 1.0f / kFrame, 1.0f);
}

TEST_F(Controllers, FollowsItsWorldScale) {
    Box("Wall", {2.5f, 1, 0}, {1, 4, 4});
    // A character is drawn at half size; sitting in a vehicle it shrinks to a tenth inside it.
    for (float scale : {0.5f, 0.1f}) {
        SCOPED_TRACE(scale);
        Entity* vehicle = world.CreateEntity("Vehicle");
        CharacterController* cc = Character("Player", {0, 3, 0});
        cc->GetTransform().SetParent(&vehicle->GetTransform());
        cc->GetTransform().SetLocalScale({scale, scale, scale});
        EXPECT_NEAR(cc->GetBounds().Size().y, 2 * scale, 1e-3f);
        EXPECT_NEAR(cc->GetBounds().Size().x, 1 * scale, 1e-3f);
        Walk(cc, {3, 0, 0}, 120);
        EXPECT_NEAR(Feet(cc).y, 0, 0.02f);
        // The radius shrinks with the scale, so the capsule gets closer to the wall at x = 2: 1.75
        // at half size and 1.95 at a tenth.
        EXPECT_NEAR(Feet(cc).x, 2 - 0.5f * scale, 0.02f);
        world.DestroyImmediate(vehicle);
    }
}

TEST_F(Controllers, SimpleMoveIgnoresTheVerticalPartAndAppliesGravity) {
    CharacterController* cc = Character("Zombie", {0, 3, 0});
    float lastY = 3;
    for (int i = 0; i < 120; ++i) {
        world.Step(kFrame);
        // The 50 upwards must have no effect, which the check on the height below confirms for
        // each frame: the character may sink or stay level but not rise.
        cc->SimpleMove({2, 50, 0});
        EXPECT_LE(Feet(cc).y, lastY + 1e-5f);
        lastY = Feet(cc).y;
    }
    EXPECT_TRUE(cc->IsGrounded());
    EXPECT_NEAR(Feet(cc).y, 0, 0.02f);
    EXPECT_NEAR(cc->Velocity().x, 2, 0.01f);
    // Two seconds at 2 units a second give 4 units, covered in the air as well as on the ground.
    EXPECT_NEAR(Feet(cc).x, 2 * 120 * kFrame, 0.05f);
}

TEST_F(Controllers, DoesNotPushBodiesAndIsSeenByCasts) {
    Entity* crate = Crate("Crate", {2, 0.5f, 0}, {1, 1, 1});
    // The crate gets half a second to settle before its position is recorded, so that its own
    // settling is not taken for a push.
    Steps(30);
    Vec3 before = crate->GetTransform().Position();
    CharacterController* cc = Character("Player", {0, 0, 0});
    Walk(cc, {3, 0, 0}, 60);
    // The crate's near face is at x = 1.5, so the capsule stops with its centre at 1.0.
    EXPECT_NEAR(Feet(cc).x, 1.0f, 0.03f);
    EXPECT_LT((crate->GetTransform().Position() - before).Magnitude(), 1e-3f);

    RaycastHit hit;
    // The ray runs along z through the middle of the capsule's height, at the x where it stopped,
    // so the crate is not what it should meet.
    ASSERT_TRUE(Physics::Raycast({Feet(cc).x, 1, -5}, {0, 0, 1}, &hit));
    EXPECT_EQ(hit.collider, cc);
    cc->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({Feet(cc).x, 1, -5}, {0, 0, 1}, &hit, 10));
    Vec3 still = Feet(cc);
    // A disabled controller must refuse the move altogether: no collision flags and exactly the
    // same position.
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(Feet(cc), still);
    cc->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({Feet(cc).x, 1, -5}, {0, 0, 1}));
}

// Records the names of what the controller runs into. The test adds it to the controller's own
// entity and does nothing else to connect the two, so the controller has to find its listeners
// there.
class HitCounter : public Component, public IControllerHitListener {
    TR_COMPONENT(HitCounter, Component)
public:
    void OnControllerColliderHit(const ControllerColliderHit& hit) override {
        names.push_back(hit.entity->name);
    }
    std::vector<std::string> names;
};
TR_REGISTER_COMPONENT(HitCounter)

TEST_F(Controllers, TellsItsObjectWhatItRanInto) {
    Box("Wall", {2.5f, 1, 0}, {1, 4, 4});
    CharacterController* cc = Character("Player", {0, 0, 0});
    auto* counter = cc->GetEntity().AddComponent<HitCounter>();
    cc->Move({3, 0, 0});
    ASSERT_FALSE(counter->names.empty());
    // The move is purely horizontal, so the wall and not the floor is expected as the first entry.
    EXPECT_EQ(counter->names[0], "Wall");
}

}  // namespace
