// Collision enter and exit with relative velocity and contacts, bodies against character
// capsules, ignored pairs and the layer matrix (from content and changed at run time).
#include <filesystem>
#include <fstream>

#include "PhysicsFixture.h"

using namespace engine;
using physics_test::ContactLog;
using physics_test::PhysicsTest;

namespace {

// A thrown sandbox object stops dead where it first touches something.
class FreezeOnContact : public Component, public ICollisionListener {
    TR_COMPONENT(FreezeOnContact, Component)
public:
    void OnCollisionEnter(const Collision& c) override {
        // The callback runs while the step's contacts are being reported and changes the body
        // itself. The attached body is used without a null check, so this component belongs on an
        // entity whose collider has a Rigidbody.
        c.thisCollider->AttachedRigidbody()->SetKinematic(true);
    }
};
TR_REGISTER_COMPONENT(FreezeOnContact)

class Collisions : public PhysicsTest {};

// The crate's underside starts at 2 - 0.25 = 1.75, so it lands after about 0.6 s, or 30 of the 100
// steps. The remaining steps let it settle.
TEST_F(Collisions, ALandingCrateEntersOnceWithItsImpactSpeedAndContacts) {
    Entity* floor = Floor();
    auto* floorLog = floor->AddComponent<ContactLog>();
    Entity* crate = Crate("Crate", {0, 2, 0}, {0.5f, 0.5f, 0.5f});
    auto* crateLog = crate->AddComponent<ContactLog>();
    Steps(100);
    // Comparing the whole list, not just a count, also rules out a second enter or a stray exit
    // while the crate settles.
    EXPECT_EQ(crateLog->events, std::vector<std::string>{"collision-enter:Floor"});
    EXPECT_EQ(floorLog->events, std::vector<std::string>{"collision-enter:Crate"});
    ASSERT_EQ(crateLog->collisions.size(), 1u);
    // The velocity is that of the other side relative to the listener. The floor's 0 minus the
    // crate's -5.86 gives a positive y for the crate.
    const Collision& c = crateLog->collisions[0];
    // Dropped from 1.75 above the floor: the floor comes at it at about sqrt(2 g h).
    EXPECT_NEAR(c.relativeVelocity.y, std::sqrt(2 * 9.81f * 1.75f), 0.3f);
    // This field holds the other side's body: null for the crate, because the floor has none, and
    // the crate's body for the floor.
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(floorLog->collisions[0].rigidbody, crate->GetComponent<Rigidbody>());
    ASSERT_FALSE(c.contacts.empty());
    for (const ContactPoint& p : c.contacts) {
        EXPECT_NEAR(p.normal.y, 1, 1e-3f);  // from the floor towards the crate
        EXPECT_NEAR(p.point.y, 0, 0.05f);
        EXPECT_EQ(p.thisCollider, crate->GetComponent<Collider>());
    }
    EXPECT_NEAR(crate->GetTransform().Position().y, 0.25f, 0.02f);
    // At 8 units per second the crate is well clear of the floor after 0.2 s, which ends the
    // contact on both sides.
    crate->GetComponent<Rigidbody>()->SetVelocity({0, 8, 0});
    Steps(10);
    EXPECT_EQ(crateLog->Count("collision-exit:Floor"), 1);
    EXPECT_EQ(floorLog->Count("collision-exit:Crate"), 1);
}

// The car's front face starts at -5 and the capsule's side is at -0.4. The gap of 4.6 closes in
// about 0.46 s at 10 units per second, well inside the 60 steps.
TEST_F(Collisions, ACarHittingACharacterReportsBothSidesWithTheirTags) {
    Floor();
    CharacterController* player = Character("Player", {0, 0, 0}, 0.4f, 1.8f);
    player->GetEntity().tag = "Player";
    auto* playerLog = player->GetEntity().AddComponent<ContactLog>();
    Entity* car = Crate("Car", {-6, 0.8f, 0}, {2, 1, 1}, 1000);
    car->tag = "Car";
    auto* carLog = car->AddComponent<ContactLog>();
    auto* body = car->GetComponent<Rigidbody>();
    // The car's underside is at 0.3. Without gravity it stays off the floor, so the character is
    // what it meets.
    body->SetUseGravity(false);
    body->SetVelocity({10, 0, 0});
    Steps(60);
    // These two checks must stop the test on failure, because the lines below read element 0 of
    // the logs.
    ASSERT_EQ(carLog->Count("collision-enter:Player"), 1);
    ASSERT_EQ(playerLog->Count("collision-enter:Car"), 1);
    EXPECT_EQ(carLog->otherTags[0], "Player");
    EXPECT_EQ(playerLog->otherTags[0], "Car");
    EXPECT_EQ(playerLog->collisions[0].rigidbody, body);
    // The character moves without a Rigidbody, so the car's side sees a null body while the
    // character's side sees the car's.
    EXPECT_EQ(carLog->collisions[0].rigidbody, nullptr);
    EXPECT_NEAR(playerLog->collisions[0].relativeVelocity.x, 10, 0.5f);
    // The capsule is not knocked about by the car.
    EXPECT_NEAR(player->GetTransform().Position().x, 0, 1e-4f);
}

TEST_F(Collisions, IgnoredPairsPassThroughEachOtherWithoutCallbacks) {
    Floor();
    CharacterController* player = Character("Player", {0, 0, 0}, 0.4f, 1.8f);
    auto* playerLog = player->GetEntity().AddComponent<ContactLog>();
    Entity* car = Crate("Car", {-6, 0.8f, 0}, {2, 1, 1}, 1000);
    auto* body = car->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    // The pair is ignored before the car gets its speed, so no step can report a contact first.
    // The query below swaps the arguments, which shows that the pair has no order.
    Physics::IgnoreCollision(*car->GetComponent<Collider>(), *player);
    EXPECT_TRUE(Physics::GetIgnoreCollision(*player, *car->GetComponent<Collider>()));
    body->SetVelocity({10, 0, 0});
    Steps(100);
    EXPECT_GT(car->GetTransform().Position().x, 3);
    EXPECT_TRUE(playerLog->events.empty());
    // The capsule walks through the car as well.
    car->GetComponent<Rigidbody>()->SetKinematic(true);
    // The car now covers x from 0.5 to 2.5, right across the character's way from 0 to 3. Being
    // kinematic, it no longer drives on from there.
    car->GetTransform().SetPosition({1.5f, 0.8f, 0});
    player->Move({3, -0.01f, 0});
    EXPECT_NEAR(player->GetTransform().Position().x, 3, 1e-3f);
}

// The wall's near face is at 4.5. The bumper has a half width of 0.5, so it stops at 4.0 and the
// car, 2 units ahead, ends at about 6.0. Had the car's own box been stopped, the car would be at
// 4.0 and the bumper at 2.0.
TEST_F(Collisions, IgnoringOneColliderOfABodyKeepsItsOthersColliding) {
    Entity* wall = Box("Wall", {5, 0, 0}, {1, 4, 4});
    auto* wallLog = wall->AddComponent<ContactLog>();
    Entity* car = Crate("Car", {0, 0, 0}, {1, 1, 1}, 100);
    Entity* bumper = Box("Bumper", {-2, 0, 0}, {1, 1, 1});
    // Parenting makes the bumper's collider part of the car's body, so stopping the bumper stops
    // the whole car.
    bumper->GetTransform().SetParent(&car->GetTransform());
    auto* body = car->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    Physics::IgnoreCollision(*car->GetComponent<Collider>(), *wall->GetComponent<Collider>());
    body->SetVelocity({5, 0, 0});
    Steps(100);
    // The main box passes into the wall; the bumper behind it is stopped at the wall's face.
    float x = bumper->GetTransform().Position().x;
    EXPECT_LE(x, 4.02f);
    EXPECT_GT(x, 3.5f);
    EXPECT_GT(car->GetTransform().Position().x, 5.4f);
    ASSERT_FALSE(wallLog->events.empty());
    EXPECT_EQ(wallLog->events[0], "collision-enter:Bumper");
    EXPECT_EQ(wallLog->Count("collision-enter:Car"), 0);
    // Passing false lifts the ignore again, which is read back at once without a step.
    Physics::IgnoreCollision(*car->GetComponent<Collider>(), *wall->GetComponent<Collider>(),
                             false);
    EXPECT_FALSE(Physics::GetIgnoreCollision(*car->GetComponent<Collider>(),
                                             *wall->GetComponent<Collider>()));
}

// The crate touches the wall with its centre at 4.5 - 0.25 = 4.25. It covers 0.2 units per step,
// so the tolerance of 0.25 allows for stopping up to one step early or late.
TEST_F(Collisions, ACallbackMayFreezeTheBodyOnContact) {
    Box("Wall", {5, 0, 0}, {1, 4, 4});
    Entity* crate = Crate("Thrown", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    auto* body = crate->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity({10, 0, 0});
    crate->AddComponent<FreezeOnContact>();
    Steps(60);
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_EQ(body->Velocity(), Vec3::Zero());
    float x = crate->GetTransform().Position().x;
    EXPECT_NEAR(x, 4.25f, 0.25f);
    Steps(20);
    // An exact comparison is right here: a kinematic body that nobody moves must not drift at all.
    EXPECT_EQ(crate->GetTransform().Position().x, x);
}

TEST_F(Collisions, ALayerChangedAtRunTimeChangesFilteringAtOnce) {
    constexpr int kDebris = 9;
    Floor();
    Entity* crate = Crate("Crate", {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
    Physics::IgnoreLayerCollision(kDebris, Layers::Default);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Layers::Default, kDebris));
    Steps(60);
    EXPECT_NEAR(crate->GetTransform().Position().y, 0.25f, 0.02f);
    // The crate already rests on the floor, so the new layer has to end an existing contact, not
    // just prevent a future one. In 0.6 s it then falls about 1.77, from 0.25 to -1.5.
    crate->SetLayer(kDebris);
    Steps(30);
    EXPECT_LT(crate->GetTransform().Position().y, -1);
    Physics::IgnoreLayerCollision(kDebris, Layers::Default, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(Layers::Default, kDebris));
}

class ContentMatrix : public PhysicsTest {
protected:
    // Static because it runs to produce the base class's constructor argument, before any part of
    // the fixture exists.
    static WorldOptions Options() {
        // The directory and file are written on the first call only. Later calls reuse the path.
        static std::string dir = [] {
            std::string d = ::testing::TempDir() + "/physics_matrix_content";
            std::filesystem::create_directories(d);
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement, before a world can read it. The pairs mix names and numbers, and the list
            // ends with a trailing comma that the reader has to accept.
            std::ofstream(d + "/physics.json") << R"({
                "gravity": [0, -20, 0],
                "ignoreLayerCollisions": [["Debris", "Default"], [10, 10], ["NoSuchLayer", 1]],
            })";
            return d;
        }();
        // The name must exist before the world is built, or "Debris" in the file could not be
        // matched to layer 9. It is set on every call, outside the static block, because the
        // destructor clears it after each test.
        Layers::SetName(9, "Debris");
        WorldOptions o;
        o.contentDir = dir;
        return o;
    }
    ContentMatrix() : PhysicsTest(Options()) {}
    ~ContentMatrix() override { Layers::SetName(9, ""); }
};

TEST_F(ContentMatrix, TheLayerMatrixAndGravityComeFromContent) {
    EXPECT_EQ(Physics::Gravity(), Vec3(0, -20, 0));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 0));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 10));
    // Layer 9 was listed only against layer 0, so it still collides with itself.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 9));
    // The pair with an unknown name is logged and skipped without losing the pairs before it.
    EXPECT_TRUE(world.Logs().Contains("unknown layer pair"));
    Floor();
    Entity* debris = Crate("Debris", {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
    debris->SetLayer(9);
    Entity* crate = Crate("Crate", {3, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
    // In one second at gravity 20 the debris falls 10 units, through the floor, while the crate on
    // the default layer lands.
    Steps(50);
    EXPECT_LT(debris->GetTransform().Position().y, -1);
    EXPECT_NEAR(crate->GetTransform().Position().y, 0.25f, 0.02f);
}

}  // namespace
