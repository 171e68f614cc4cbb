// Melee weapons: the reach of a swing, what stops it, the gloves on the hands, and that only the
// attacker's own client deals the damage.
#include <string>
#include <vector>

#include "WeaponRoomFixture.h"
#include "WeaponsFixture.h"
#include "core/DamageReciver2.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "menu/PlayerClothingManager.h"
#include "weapons/BoxingGloves.h"
#include "weapons/Chainsaw.h"

using namespace weaponstest;
using engine::Vec3;

namespace {

// The view id that hits are expected to be credited to.
constexpr int kAttacker = 77;

class Melee : public WeaponsTest {
protected:
    // A chainsaw at the origin, facing +z, held by the character with view `kAttacker`.
    game::Chainsaw* Saw() {
        engine::Entity* e = world.CreateEntity("Chainsaw");
        auto* saw = e->AddComponent<game::Chainsaw>();
        // The holder's view is in place before the world steps the saw for the first time. Hits
        // take their credit from it.
        saw->parentNetworkView = View(kAttacker);
        Step();
        return saw;
    }
};

struct ReachCase {
    // Also serves as the test's name, so it must be unique and hold just letters, digits and
    // underscores.
    const char* name;
    // The target is 1 deep and its centre is set 0.5 further along z. A face at 2.4 thus means a
    // centre at 2.9.
    Vec3 nearFace;  // the middle of the target's face towards the weapon
    bool hit;
};

class Reach : public Melee, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(Reach, OnlyATargetWithinTheSegmentsTakesTheHit) {
    const ReachCase& c = GetParam();
    // A narrow target (0.2 across), so the side segments are tested on their own.
    TestVictim* target = Victim(c.nearFace + Vec3{0, 0, 0.5f}, {0.2f, 0.2f, 1});
    game::Chainsaw* saw = Saw();
    saw->damagePerHit = 30;
    saw->ApplyDamege();
    // An empty list stands for a miss, so one comparison covers both outcomes. For a hit it also
    // demands that one swing lands once, with the saw's damagePerHit and the attacker's view.
    std::vector<Hit> expected;
    if (c.hit) expected.push_back({30, kAttacker});
    EXPECT_EQ(target->hits, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Swings, Reach,
    ::testing::Values(ReachCase{"AheadAt2_4", {0, 0, 2.4f}, true},
                      ReachCase{"AheadAt2_6", {0, 0, 2.6f}, false},
                      ReachCase{"RightEdgeAt2_45", {0.3f, 0, 2.45f}, true},
                      ReachCase{"LeftEdgeAt2_45", {-0.3f, 0, 2.45f}, true},
                      ReachCase{"AboveAt2_45", {0, 0.3f, 2.45f}, true},
                      ReachCase{"BelowAt2_45", {0, -0.3f, 2.45f}, false},
                      ReachCase{"BehindTheBlade", {0, 0, -1.5f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Melee, AWallInTheWayTakesTheSwingAndSparesThePlayerBehindIt) {
    // The wall fills z from 1.1 to 1.3, between the saw and the victim centred at 2.0, which would
    // be in reach without it.
    Box({0, 0, 1.2f}, {3, 3, 0.2f});
    TestVictim* behind = Victim({0, 0, 2.0f});
    Saw()->ApplyDamege();
    EXPECT_TRUE(behind->hits.empty());
}

TEST_F(Melee, TheFirstSegmentThatMeetsSomethingEndsTheSwing) {
    // Two targets, each in reach of a different segment: only the middle one is struck.
    TestVictim* middle = Victim({0, 0, 2.0f}, {0.2f, 0.2f, 1});
    // Its near face is at 2.96 - 0.5 = 2.46, and it spans x from 0.2 to 0.4. The middle target
    // ends at x = 0.1, so neither stands in front of the other and the order of the segments alone
    // decides.
    TestVictim* right = Victim({0.3f, 0, 2.96f}, {0.2f, 0.2f, 1});
    Saw()->ApplyDamege();
    EXPECT_EQ(middle->hits.size(), 1u);
    EXPECT_TRUE(right->hits.empty());
}

TEST_F(Melee, GlovesGoOntoTheHandsOfTheClothingAndShowOnlyWithTheWeapon) {
    engine::Entity* model = world.CreateEntity("Model");
    auto* clothing = model->AddComponent<game::PlayerClothingManager>();
    engine::Entity* handL = world.CreateEntity("LeftGlovePivot");
    engine::Entity* handR = world.CreateEntity("RightGlovePivot");
    handL->GetTransform().AttachTo(&model->GetTransform());
    handR->GetTransform().AttachTo(&model->GetTransform());
    handL->GetTransform().SetLocalPosition({-0.6f, 1.2f, 0.5f});
    handR->GetTransform().SetLocalPosition({0.6f, 1.2f, 0.5f});
    // The right pivot is turned, so a glove that merely lost its own rotation would not pass the
    // comparison below.
    handR->GetTransform().SetLocalRotation(engine::Quat::Euler({0, -16, 0}));
    clothing->leftGlovePivot = &handL->GetTransform();
    clothing->rightGlovePivot = &handR->GetTransform();

    engine::Entity* weapon = world.CreateEntity("Gloves");
    weapon->GetTransform().AttachTo(&model->GetTransform());
    weapon->GetTransform().SetLocalPosition({0.1f, 1.1f, 0.6f});
    std::vector<engine::Entity*> gloves;
    for (const char* name : {"LeftGlove", "RightGlove"}) {
        engine::Entity* glove = world.CreateEntity(name);
        glove->GetTransform().AttachTo(&weapon->GetTransform());
        // The gloves start with an offset and a rotation of their own under the weapon. Both must
        // be dropped on the move to the hands: the offset alone would leave a glove about 0.37
        // away from its pivot.
        glove->GetTransform().SetLocalPosition({0.3f, 0.2f, 0.1f});
        glove->GetTransform().SetLocalRotation(engine::Quat::Euler({10, 20, 30}));
        gloves.push_back(glove);
    }
    auto* boxing = weapon->AddComponent<game::BoxingGloves>();
    // The references are set before the first step, since the gloves have to be known when the
    // component moves them over.
    boxing->leftGlove = &gloves[0]->GetTransform();
    boxing->rightGlove = &gloves[1]->GetTransform();
    Step();

    engine::Transform* pivots[] = {&handL->GetTransform(), &handR->GetTransform()};
    for (int i = 0; i < 2; ++i) {
        engine::Transform& glove = gloves[i]->GetTransform();
        EXPECT_EQ(glove.Parent(), pivots[i]) << gloves[i]->name;
        EXPECT_LT((glove.Position() - pivots[i]->Position()).Magnitude(), 1e-5f);
        EXPECT_LT(engine::Quat::Angle(glove.Rotation(), pivots[i]->Rotation()), 0.01f);
    }
    // The gloves now hang from the hands and are no longer children of the weapon, so turning the
    // weapon off does not hide them by itself. BoxingGloves has to pass its own on and off state
    // to them.
    weapon->SetActive(false);
    EXPECT_FALSE(gloves[0]->ActiveInHierarchy());
    EXPECT_FALSE(gloves[1]->ActiveInHierarchy());
    weapon->SetActive(true);
    EXPECT_TRUE(gloves[0]->ActiveInHierarchy());
    EXPECT_TRUE(gloves[1]->ActiveInHierarchy());
}

// ---- in a room -------------------------------------------------------------------------------

class MeleeRoom : public WeaponRoomTest {
protected:
    void Hold(chartest::Client& c, game::CharacterMotor* motor, const char* id) {
        // The owner's client makes the choice, and the wait lasts until the other clients show the
        // weapon too. A swing before that could be made with a different weapon on another client.
        In(c, [&] { Weapons(motor)->SelectWeapon(id); });
        ASSERT_TRUE(StepUntil([&] { return ShownEverywhere(motor, id); }, 60));
    }
    void Swing(chartest::Client& c, game::CharacterMotor* motor) {
        // Runs the attack on the copy that client `c` has of `motor`, so the same helper serves
        // for the attacker's own client and for one that merely shows the attacker.
        In(c, [&] { CopyOn(c, motor)->playerWeaponManager->ApplyMeleeAttack(); });
    }
};

TEST_F(MeleeRoom, OnlyTheAttackersClientDealsTheDamageCreditedToIt) {
    chartest::Client& a = AddArmedClient();
    chartest::Client& b = AddArmedClient();
    GroundEverywhere();
    game::CharacterMotor* attacker = Spawn(a, {0, 0, 0});
    // Two units ahead of the saw in the attacker's hand.
    game::CharacterMotor* target = Spawn(b, {0, 0, 2.0f});
    Hold(a, attacker, "chainsaw");
    Step(30);
    // The copy of the attacker on the target's client swings too, as its animation plays.
    Swing(b, attacker);
    // Time for damage, had there been any, to spread over the room before the hit points are read.
    // They must still be the full 70.
    Step(20);
    EXPECT_TRUE(HitPointsEverywhere(target, 70));
    // The same swing on the attacker's own client takes 30, from 70 to 40, and the result reaches
    // both clients. A total of 10 would mean that the earlier swing had counted as well.
    Swing(a, attacker);
    ASSERT_TRUE(StepUntil([&] { return HitPointsEverywhere(target, 40); }, 60));
    EXPECT_EQ(target->lastDamagedMeViewId, attacker->View()->ViewId());
}

TEST_F(MeleeRoom, BoxingGlovesHitAsTheyAreMadeToo) {
    chartest::Client& a = AddArmedClient();
    chartest::Client& b = AddArmedClient();
    GroundEverywhere();
    game::CharacterMotor* attacker = Spawn(a, {0, 0, 0});
    game::CharacterMotor* target = Spawn(b, {0, 0, 2.0f});
    Hold(a, attacker, "gloves");
    Step(30);
    Swing(a, attacker);
    // Gloves take 12 a swing, so 58 are left. A different result would point to another weapon or
    // to a second hit.
    EXPECT_TRUE(StepUntil([&] { return HitPointsEverywhere(target, 70 - 12); }, 60));
}

}  // namespace
