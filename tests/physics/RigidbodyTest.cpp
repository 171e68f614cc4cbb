// Rigid bodies: gravity, force modes, frozen axes, kinematic switching and moves, sleeping,
// continuous detection, and how colliders join and leave bodies.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/MeshCollider.h"

using namespace engine;
using physics_test::ContactLog;
using physics_test::PhysicsTest;

namespace {

class Bodies : public PhysicsTest {
protected:
    // With no gravity and no angular drag, the motion comes from what the test applies.
    Rigidbody* FreeBody(const Vec3& position, float mass = 2) {
        Entity* e = Crate("Body", position, {0.5f, 0.5f, 0.5f}, mass);
        auto* body = e->GetComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetAngularDrag(0);
        return body;
    }
};

TEST_F(Bodies, GravityPullsOnlyBodiesThatUseIt) {
    Entity* falling = Crate("Falling", {0, 10, 0}, {1, 1, 1});
    Entity* floating = Crate("Floating", {5, 10, 0}, {1, 1, 1});
    floating->GetComponent<Rigidbody>()->SetUseGravity(false);
    Steps(50);  // one second
    // One second of free fall is 4.905 units. Advancing in steps of 0.02 s with the velocity
    // updated first gives about 5.0, and the tolerance covers that difference.
    EXPECT_NEAR(falling->GetTransform().Position().y, 10 - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(falling->GetComponent<Rigidbody>()->Velocity().y, -9.81f, 0.05f);
    EXPECT_FLOAT_EQ(floating->GetTransform().Position().y, 10);
}

struct ForceCase {
    ForceMode mode;
    float expectedSpeed;  // after one step of 0.02 s, for (4, 0, 0) on a body of mass 2
};

TEST_F(Bodies, TheFourForceModes) {
    // Force and Impulse are divided by the mass, while Force and Acceleration are multiplied by
    // the step. For 4 on a mass of 2 this gives 0.04, 0.08, 2 and 4.
    const ForceCase cases[] = {{ForceMode::Force, 4.0f / 2 * 0.02f},
                               {ForceMode::Acceleration, 4.0f * 0.02f},
                               {ForceMode::Impulse, 4.0f / 2},
                               {ForceMode::VelocityChange, 4.0f}};
    for (const ForceCase& c : cases) {
        // Names the mode in a failure message, since all cases share the same lines.
        SCOPED_TRACE(EnumName(c.mode));
        Rigidbody* body = FreeBody({0, 0, 0});
        body->AddForce({4, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(body->Velocity().x, c.expectedSpeed, 1e-4f);
        body->AddTorque({0, 4, 0}, c.mode);
        Steps(1);
        // Only the direction of the turn is checked, not its amount, which also depends on the
        // body's shape.
        EXPECT_GT(body->AngularVelocity().y, 0);
        // The next case puts its body at the same place, and two overlapping bodies would push
        // each other apart.
        world.DestroyImmediate(&body->GetEntity());
    }
}

TEST_F(Bodies, AForceAtAnOffsetAlsoTurnsTheBody) {
    Rigidbody* body = FreeBody({0, 0, 0});
    // The torque is the offset times the force: (1, 0, 0) x (0, 0, 1) = (0, -1, 0), hence the
    // negative yaw below.
    body->AddForceAtPosition({0, 0, 1}, {1, 0, 0}, ForceMode::Impulse);
    Steps(1);
    EXPECT_GT(body->Velocity().z, 0);
    // Pushing forward on the right side turns the body to the left (negative yaw).
    EXPECT_LT(body->AngularVelocity().y, 0);
}

TEST_F(Bodies, FrozenAxesDoNotMove) {
    Entity* e = Crate("Frozen", {0, 5, 0}, {1, 1, 1});
    auto* body = e->GetComponent<Rigidbody>();
    // Gravity stays on, so the frozen axis is all that keeps the height at 5. The free x axis
    // still covers 3 x 0.5 s = 1.5.
    body->SetConstraints(RigidbodyConstraints::FreezePositionY |
                         RigidbodyConstraints::FreezeRotation);
    body->AddForce({3, 0, 0}, ForceMode::VelocityChange);
    body->AddTorque({5, 5, 5}, ForceMode::VelocityChange);
    Steps(25);
    EXPECT_FLOAT_EQ(e->GetTransform().Position().y, 5);
    EXPECT_NEAR(e->GetTransform().Position().x, 1.5f, 0.01f);
    EXPECT_LT(Quat::Angle(e->GetTransform().Rotation(), Quat::Identity()), 1e-3f);
}

TEST_F(Bodies, ABodySwitchedToKinematicStopsDeadWhereItIs) {
    Rigidbody* body = FreeBody({0, 0, 0});
    body->SetUseGravity(true);
    body->SetVelocity({5, 5, 0});
    Steps(10);
    Vec3 where = body->GetTransform().Position();
    body->SetKinematic(true);
    // The velocity is gone at once, before another step runs.
    EXPECT_EQ(body->Velocity(), Vec3::Zero());
    Steps(20);
    EXPECT_EQ(body->GetTransform().Position(), where);
    // The old velocity must not come back. It was still about 3 upwards at the switch, so a body
    // that regained it would be higher after 0.2 s, not lower.
    body->SetKinematic(false);
    Steps(10);
    EXPECT_LT(body->GetTransform().Position().y, where.y);
}

TEST_F(Bodies, AKinematicBodyMovedByMovePositionPushesWhatIsInTheWay) {
    Floor();
    Entity* pusher = Crate("Pusher", {-3, 0.5f, 0}, {1, 1, 1});
    auto* body = pusher->GetComponent<Rigidbody>();
    body->SetKinematic(true);
    Entity* crate = Crate("Crate", {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
    // The target is added up separately and given anew before every step, so the pusher's path
    // does not depend on where each step left it.
    Vec3 target = pusher->GetTransform().Position();
    for (int i = 0; i < 50; ++i) {
        target.x += 0.08f;  // 4 units per second
        body->MovePosition(target);
        Steps(1);
    }
    EXPECT_NEAR(pusher->GetTransform().Position().x, target.x, 1e-4f);
    // The pusher ends at 1.0 with its front at 1.5, so a crate pushed ahead of it has its centre
    // at about 1.75.
    EXPECT_GT(crate->GetTransform().Position().x, 1.2f);
}

TEST_F(Bodies, MoveRotationTurnsAKinematicBodyDuringTheStep) {
    Entity* door = Crate("Door", {0, 0, 0}, {2, 2, 0.2f});
    auto* body = door->GetComponent<Rigidbody>();
    body->SetKinematic(true);
    Quat open = Quat::Euler(0, 90, 0);
    body->MoveRotation(open);
    // MoveRotation only sets a target. The transform turns in the next step.
    EXPECT_LT(Quat::Angle(door->GetTransform().Rotation(), Quat::Identity()), 1e-3f);
    Steps(1);
    EXPECT_LT(Quat::Angle(door->GetTransform().Rotation(), open), 1e-2f);
    EXPECT_LT(Quat::Angle(body->Rotation(), open), 1e-2f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, &hit));
    // The door is 0.2 thick, so its turned side is at x = -0.1, 4.9 from the ray's start.
    // Unturned, its edge would be hit at 4.0.
    EXPECT_NEAR(hit.distance, 4.9f, 1e-3f);  // now its thin side faces the ray
}

TEST_F(Bodies, RestingBodiesFallAsleepAndWakeWhenTouched) {
    Floor();
    Entity* crate = Crate("Crate", {0, 0.3f, 0}, {0.5f, 0.5f, 0.5f});
    auto* body = crate->GetComponent<Rigidbody>();
    // Four seconds let the crate drop the last 0.05, settle and stay quiet long enough to sleep.
    Steps(200);
    EXPECT_TRUE(body->IsSleeping());
    body->AddForce({0, 5, 0}, ForceMode::VelocityChange);
    // The force wakes the body immediately, without waiting for a step.
    EXPECT_FALSE(body->IsSleeping());
    Steps(5);
    EXPECT_GT(crate->GetTransform().Position().y, 0.3f);
    body->Sleep();
    EXPECT_TRUE(body->IsSleeping());
    body->WakeUp();
    EXPECT_FALSE(body->IsSleeping());
}

TEST_F(Bodies, ASleepingBodyFallsWhenWhatItRestsOnIsMovedAway) {
    Entity* shelf = Box("Shelf", {0, 1, 0}, {2, 0.2f, 2});
    Entity* crate = Crate("Crate", {0, 1.4f, 0}, {0.5f, 0.5f, 0.5f});
    auto* body = crate->GetComponent<Rigidbody>();
    Steps(200);
    ASSERT_TRUE(body->IsSleeping());
    // The shelf has no body, so moving its transform has to wake what rested on it. The crate then
    // falls about 1.77 in 0.6 s, from 1.35 to below 0.
    shelf->GetTransform().SetPosition({10, 1, 0});
    Steps(30);
    EXPECT_LT(crate->GetTransform().Position().y, 0);
}

// At 300 units per second a body moves 6 units per step. From 0 it would jump over the wall at 5,
// which is only 0.05 thick, without ever overlapping it at the end of a step.
TEST_F(Bodies, ContinuousDetectionStopsFastBodiesThatWouldPassThroughThinWalls) {
    Box("Wall", {0, 0, 5}, {4, 4, 0.05f});
    auto shoot = [&](CollisionDetectionMode mode) {
        Entity* bullet = Sphere("Bullet", {0, 0, 0}, 0.05f);
        auto* body = bullet->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetCollisionDetectionMode(mode);
        body->SetVelocity({0, 0, 300});
        Steps(5);
        float z = bullet->GetTransform().Position().z;
        // Each shot removes its bullet, so the second one starts with nothing but the wall in its
        // way.
        world.DestroyImmediate(bullet);
        return z;
    };
    EXPECT_GT(shoot(CollisionDetectionMode::Discrete), 6);
    EXPECT_LT(shoot(CollisionDetectionMode::Continuous), 5);
}

TEST_F(Bodies, AColliderReparentedUnderABodyJoinsItWithItsCallbacks) {
    Floor();
    Entity* car = Crate("Car", {0, 3, 0}, {2, 0.5f, 4}, 100);
    auto* carLog = car->AddComponent<ContactLog>();
    auto* body = car->GetComponent<Rigidbody>();
    // Kinematic while it is put together, so the car does not fall before the skid is attached.
    body->SetKinematic(true);
    Entity* skid = Box("Skid", {0, 2.25f, 0}, {2, 1, 4});
    EXPECT_EQ(skid->GetComponent<Collider>()->AttachedRigidbody(), nullptr);
    skid->GetTransform().SetParent(&car->GetTransform());
    // The attachment changes together with the parent, with no step in between.
    EXPECT_EQ(skid->GetComponent<Collider>()->AttachedRigidbody(), body);
    EXPECT_EQ(body->AttachedColliders().size(), 2u);
    body->SetKinematic(false);
    Steps(80);
    // The skid hangs below the car: it lands, carrying the car, and the car's object hears it.
    EXPECT_NEAR(skid->GetTransform().Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(car->GetTransform().Position().y, 1.25f, 0.03f);
    // The listener sits on the car, yet the touch was the skid's. Contacts of child colliders
    // reach the body's entity, and `thisCollider` tells which collider was hit.
    EXPECT_EQ(carLog->events, std::vector<std::string>{"collision-enter:Floor"});
    EXPECT_EQ(carLog->collisions[0].thisCollider, skid->GetComponent<Collider>());
    // Taken out again it stays where it is, alone.
    skid->GetTransform().SetParent(nullptr);
    EXPECT_EQ(skid->GetComponent<Collider>()->AttachedRigidbody(), nullptr);
    EXPECT_EQ(body->AttachedColliders().size(), 1u);
    EXPECT_NEAR(skid->GetTransform().Position().y, 0.5f, 0.03f);
}

TEST_F(Bodies, ABodyAddedAtRunTimeTakesTheExistingColliders) {
    Entity* e = Box("Rock", {0, 5, 0}, {1, 1, 1});
    Entity* part = Sphere("Part", {0, 6, 0}, 0.3f);
    part->GetTransform().SetParent(&e->GetTransform());
    Entity* sensor = Box("Sensor", {0, 5, 0}, {3, 3, 3}, true);
    sensor->GetTransform().SetParent(&e->GetTransform());
    // The body comes last on purpose: it has to find the colliders already on its entity and below
    // it.
    auto* body = e->AddComponent<Rigidbody>();
    // The list holds the box and the sphere but not the trigger, although the trigger's
    // AttachedRigidbody is this body too.
    EXPECT_EQ(body->AttachedColliders().size(), 2u);
    EXPECT_EQ(part->GetComponent<Collider>()->AttachedRigidbody(), body);
    EXPECT_EQ(sensor->GetComponent<Collider>()->AttachedRigidbody(), body);
    Steps(25);
    EXPECT_LT(e->GetTransform().Position().y, 4);
    // Removing the body leaves the colliders standing where they are.
    world.DestroyImmediate(body);
    EXPECT_EQ(part->GetComponent<Collider>()->AttachedRigidbody(), nullptr);
    EXPECT_TRUE(part->GetComponent<Collider>()->IsInSimulation());
    EXPECT_TRUE(Physics::Raycast(part->GetTransform().Position() + Vec3(0, 3, 0), {0, -1, 0}));
}

TEST_F(Bodies, AConvexMeshMovesWithItsBodyAndCollidersAddedLaterJoinIt) {
    Floor();
    auto pyramid = std::make_shared<CollisionMesh>();
    pyramid->vertices = {
        {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0}};
    // Four side faces that meet at the tip, vertex 4, and two triangles for the square base. The
    // base lies at local height 0, so the prop rests with its origin on the floor.
    pyramid->triangles = {0, 4, 1, 1, 4, 2, 2, 4, 3, 3, 4, 0, 0, 1, 2, 0, 2, 3};
    Entity* prop = world.CreateEntity("Prop");
    prop->GetTransform().SetPosition({0, 2, 0});
    auto* mesh = prop->AddComponent<MeshCollider>();
    mesh->SetConvex(true);
    mesh->SetMesh(pyramid);
    auto* body = prop->AddComponent<Rigidbody>();
    Steps(100);
    EXPECT_NEAR(prop->GetTransform().Position().y, 0, 0.03f);
    EXPECT_TRUE(Physics::Raycast({0, 3, 0}, {0, -1, 0}));
    Entity* handle = Box("Handle", {0, 1.2f, 0}, {0.2f, 0.4f, 0.2f});
    handle->GetTransform().SetParent(&prop->GetTransform());
    EXPECT_EQ(body->AttachedColliders().size(), 2u);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 3, 0}, {0, -1, 0}, &hit));
    // The handle reaches from 1.0 to 1.4, above the pyramid's tip at 1, so a ray from above meets
    // it first. No step is run after it joins.
    EXPECT_EQ(hit.entity, handle);
}

TEST_F(Bodies, ACapsulesHeightAndCentreChangeLive) {
    Entity* bot = world.CreateEntity("Bot");
    auto* capsule = bot->AddComponent<CapsuleCollider>();
    capsule->SetHeight(2);
    capsule->SetCenter({0, 1, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, &hit));
    // A height of 2 around a centre at 1 puts the top at 2.
    EXPECT_NEAR(hit.point.y, 2, 1e-3f);
    // The new height is 0.4, less than the width of 1. The radius then decides the shape: its top
    // is at 0.5 and its bounds are 1 high.
    capsule->SetHeight(capsule->Height() * 0.2f);  // shorter than its width: a ball
    capsule->SetCenter({0, 0, 0});
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, &hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    EXPECT_NEAR(capsule->GetBounds().Size().y, 1, 0.01f);
}

TEST_F(Bodies, BoundsAreTheWorldBoxAroundTheVolume) {
    Entity* e = Box("Turned", {1, 2, 3}, {2, 1, 2});
    // Scaling makes the box 4 x 2 x 4. Turned by 45 degrees, its half width of 2 reaches 2 x
    // sqrt(2) = 2.83 along x and z, while the height is unaffected.
    e->GetTransform().SetLocalScale({2, 2, 2});
    e->GetTransform().SetEulerAngles({0, 45, 0});
    Bounds b = e->GetComponent<Collider>()->GetBounds();
    EXPECT_NEAR((b.center - Vec3(1, 2, 3)).Magnitude(), 0, 1e-3f);
    EXPECT_NEAR(b.extents.x, 2 * std::sqrt(2.0f), 0.01f);
    EXPECT_NEAR(b.extents.y, 1, 0.01f);
    EXPECT_NEAR(b.extents.z, 2 * std::sqrt(2.0f), 0.01f);
    Entity* ball = Sphere("Ball", {0, 0, 0}, 0.5f);
    ball->GetTransform().SetLocalScale({1, 3, 1});
    // A sphere cannot be stretched, so the largest scale counts for all axes: 0.5 x 3 = 1.5 as the
    // radius, 3 across even along x.
    EXPECT_NEAR(ball->GetComponent<Collider>()->GetBounds().Size().x, 3, 0.01f);
}

}  // namespace
