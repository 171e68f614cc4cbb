// Explodable props: hit points counted on each client, "Explode" to everybody at zero, the
// explosion on every client and the removal by the owner alone.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WeaponsFixture.h"
#include "core/DamageReciver2.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/math/Quat.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "support/TwoClientRoom.h"
#include "weapons/ExplodableObject.h"

using namespace weaponstest;
using engine::Quat;
using engine::Vec3;

namespace {

// No hit points are given here, so the barrel starts with the component's own default. The numbers
// in these tests count on that being 40.
constexpr const char* kBarrelTemplate = R"({"components": [
    {"type": "NetworkView"}, {"type": "ExplodableObject"},
    {"type": "BoxCollider"}, {"type": "DamageReciver2"}]})";

TEST_F(WeaponsTest, AnExplodableObjectBlowsUpOnceAtZeroAndGoesTwoSecondsLater) {
    world.Templates().AddFromJson("TestBarrel", kBarrelTemplate);
    engine::Entity* e = world.InstantiateTemplate("TestBarrel");
    // The reference turns false once the entity is gone, which the last two checks need; the plain
    // pointer could not tell.
    engine::Ref<engine::Entity> barrel(e);
    auto* receiver = e->GetComponent<game::DamageReciver2>();
    // The hit points run 40 - 30 = 10, 10 + 25 = 35, 35 - 30 = 5, 5 - 5 = 0, so the explosion
    // belongs to the third hit and to no earlier one.
    receiver->Damage(30, 4);
    Step();
    EXPECT_EQ(Live("Effect_CarExplosion"), 0);
    receiver->Heal(25);  // above its 40 at the start: allowed
    EXPECT_FLOAT_EQ(e->GetComponent<game::ExplodableObject>()->_hp, 35);
    receiver->Damage(30, 4);
    Step();
    EXPECT_EQ(Live("Effect_CarExplosion"), 0);
    receiver->Damage(5, 4);
    Step();
    EXPECT_EQ(Live("Effect_CarExplosion"), 1);
    receiver->Damage(50, 4);  // already blown: ignored
    Step();
    EXPECT_EQ(Live("Effect_CarExplosion"), 1);
    // 1.9 s falls short of the two-second delay and 0.2 s more passes it, so the pair of checks
    // brackets the removal.
    StepSeconds(1.9);
    EXPECT_TRUE(barrel);
    StepSeconds(0.2);
    EXPECT_FALSE(barrel);
}

// Two clients of one in-process room server; the first owns the barrel.
class TwoClients : public ::testing::Test, protected TwoClientRoom {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        for (int i = 0; i < 2; ++i)
            AddClient("c" + std::to_string(i + 1), [](engine::World& w) {
                w.Templates().AddFromJson("TestBarrel", kBarrelTemplate);
                ASSERT_NE(AddWeaponsPool(w), nullptr);
            });
        ASSERT_TRUE(Join("Range"));
        {
            // Work on a client's objects runs with that client's world as the current one. The
            // scope closes before the stepping below, which moves both worlds.
            engine::World::Scope scope(*worlds[0]);
            engine::NetworkView* view =
                nets[0]->Instantiate("TestBarrel", {0, 0, 5}, Quat::Identity());
            ASSERT_NE(view, nullptr);
            // The id is kept rather than the view, because each client has its own view object and
            // the id is what finds the barrel on either.
            barrelId = view->ViewId();
        }
        // The copy reaches the second client some steps later. Hit() uses the view without a null
        // check, so no test may start before it is there.
        ASSERT_TRUE(StepUntil([&] { return Barrel(1) != nullptr; }));
    }
    void TearDown() override {
        // The logs belong to the worlds, so they are read before the worlds are cleared. One error
        // line on either client fails the test.
        for (auto& w : worlds)
            for (const auto& line : w->Logs().Lines())
                EXPECT_NE(line.level, engine::LogLevel::Error)
                    << w->Options().name << ": " << line.text;
        worlds.clear();
        engine::Log::SetEcho(true);
    }
    // Adding 0.5 before the cast rounds to the nearest whole frame; the cast alone would lose a
    // frame when the quotient lands just under a whole number.
    void StepSeconds(double s) { Step(static_cast<int>(s / kFrame + 0.5)); }
    // Gives null once the barrel has been removed on that client, which is how the tests see it
    // go.
    engine::NetworkView* Barrel(int client) {
        engine::World::Scope scope(*worlds[client]);
        return nets[client]->Find(barrelId);
    }
    void Hit(int client, float damage) {
        engine::World::Scope scope(*worlds[client]);
        Barrel(client)->GetEntity().GetComponent<game::DamageReciver2>()->Damage(damage, 3);
    }
    int Explosions(int client) { return LiveCopies(*worlds[client], "Effect_CarExplosion"); }

    int barrelId = 0;
};

TEST_F(TwoClients, AHitOnOneClientBlowsTheBarrelUpOnBothAndTheOwnerRemovesIt) {
    // 45 is more than the 40 hit points, so the second client's copy reaches zero and the first
    // can learn of it only through the room.
    Hit(1, 45);
    ASSERT_TRUE(StepUntil([&] { return Explosions(0) == 1 && Explosions(1) == 1; }, 30));
    // Thirty more steps give a second explosion the time to show itself before the counts are
    // checked again.
    Step(30);
    EXPECT_EQ(Explosions(0), 1);
    EXPECT_EQ(Explosions(1), 1);
    // The owner's client never counted a hit: its own copy still has its 40.
    {
        engine::World::Scope scope(*worlds[0]);
        EXPECT_FLOAT_EQ(Barrel(0)->GetEntity().GetComponent<game::ExplodableObject>()->_hp, 40);
    }
    ASSERT_TRUE(StepUntil([&] { return !Barrel(0) && !Barrel(1); }, 180));
}

TEST_F(TwoClients, BothClientsCountingItDownShowTwoExplosionsAndItGoesOnce) {
    // No step lies between the two hits, so both copies go from 40 to 0 before either client hears
    // of the other. Each announces its own explosion to everybody: two announcements, two effects
    // on each client.
    Hit(0, 40);
    Hit(1, 40);
    ASSERT_TRUE(StepUntil([&] { return Explosions(0) == 2 && Explosions(1) == 2; }, 30));
    ASSERT_TRUE(StepUntil([&] { return !Barrel(0) && !Barrel(1); }, 180));
    // A further second lets anything still pending after the removal run, and TearDown fails the
    // test if that logs an error.
    StepSeconds(1);
}

TEST_F(TwoClients, AHitOnTheCopyThatLeavesHitPointsChangesNothingElsewhere) {
    // 39 of 40 leaves one hit point. The three seconds after it outlast the removal delay, so a
    // barrel still standing was never set to go.
    Hit(1, 39);
    StepSeconds(3);
    EXPECT_EQ(Explosions(0), 0);
    EXPECT_EQ(Explosions(1), 0);
    EXPECT_NE(Barrel(0), nullptr);
    EXPECT_NE(Barrel(1), nullptr);
}

}  // namespace
