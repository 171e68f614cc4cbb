// The player's weapon set across the clients of a room: owned and other weapons, selection by one
// remote call, cycling, pickups, a reload dropped by a switch, and late joiners.
#include <cstdint>
#include <string>
#include <vector>

#include "WeaponRoomFixture.h"
#include "character/TestWeapon.h"
#include "core/ShopItem.h"
#include "engine/core/Entity.h"
#include "engine/math/Quat.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/BoxCollider.h"
#include "match/GameController.h"
#include "weapons/BaseWeaponScript.h"

using namespace weaponstest;
using chartest::Client;
using engine::Vec3;

namespace {

// Keeps the order of the list and turns an empty reference into "none", so one comparison checks
// the members, their order and any gaps.
std::vector<std::string> Ids(const std::vector<engine::Ref<game::BaseWeaponScript>>& guns) {
    std::vector<std::string> ids;
    for (const auto& gun : guns) ids.push_back(gun ? gun->ID() : "none");
    return ids;
}

class WeaponSet : public WeaponRoomTest {
protected:
    // A weapon lying on the ground at `at` in every client's world, as a map places it.
    std::vector<engine::Entity*> PlacePickup(const std::string& gunId, Vec3 at) {
        // These are the trigger volumes, not the pickups they hang from, so AllGone watches the
        // tagged child in each world.
        std::vector<engine::Entity*> copies;
        for (auto& c : clients) {
            In(*c, [&] {
                engine::Entity* pickup = c->world->CreateEntity("Pickup_" + gunId);
                pickup->GetTransform().SetPosition(at);
                pickup->AddComponent<game::ShopItem>()->id = gunId;
                engine::Entity* volume = c->world->CreateEntity("Volume");
                volume->tag = "PickupGun";
                // The shop id sits on the parent and the tag and trigger on this child, so the two
                // must stay linked for a touch to lead to the weapon's id.
                volume->GetTransform().AttachTo(&pickup->GetTransform());
                auto* box = volume->AddComponent<engine::BoxCollider>();
                box->SetTrigger(true);
                box->SetSize({1, 1, 1});
                copies.push_back(volume);
            });
        }
        return copies;
    }
    static bool AllGone(const std::vector<engine::Entity*>& copies) {
        for (engine::Entity* e : copies)
            if (!e->IsDestroyRequested()) return false;
        return true;
    }
    int switches = 0;  // selections another client saw arrive
    // Listens on the copy in `where`, not on the owner's character, so a count means the selection
    // crossed the network. The copy must already exist there, hence the call after Spawn. Counts
    // from several calls add up in the one field.
    void CountSwitchesOn(Client& where, game::CharacterMotor* motor) {
        Weapons(CopyOn(where, motor))->WeaponSwitched.Add([this](game::BaseWeaponScript*) {
            ++switches;
        });
    }
};

TEST_F(WeaponSet, TheOwnerStartsWithTheBoughtWeaponsAndCopiesWithNoneOwned) {
    Client& a = AddArmedClient();
    Client& b = AddArmedClient();
    game::CharacterMotor* mine = Spawn(a, {0, 0, 0});
    EXPECT_EQ(Ids(Weapons(mine)->ActiveGuns), (std::vector<std::string>{"pistol"}));
    // The unowned guns keep their relative order once the pistol is taken out.
    EXPECT_EQ(Ids(Weapons(mine)->InactiveGuns),
              (std::vector<std::string>{"rifle", "chainsaw", "gloves"}));
    game::PlayerWeaponManager* copy = Weapons(CopyOn(b, mine));
    // Ownership is known to the owner alone: the copy files all four guns as inactive and still
    // shows the pistol, so what is shown must not depend on ActiveGuns.
    EXPECT_TRUE(copy->ActiveGuns.empty());
    EXPECT_EQ(copy->InactiveGuns.size(), 4u);
    EXPECT_TRUE(ShownEverywhere(mine, "pistol"));
}

// With a single entry, a step in either direction wraps back to index 0. The selection is sent all
// the same, which is why the test counts arrivals on b instead of looking for a change of weapon.
TEST_F(WeaponSet, WithOneOwnedWeaponNextAndPreviousReselectItOverTheNetwork) {
    Client& a = AddArmedClient();
    Client& b = AddArmedClient();
    game::CharacterMotor* mine = Spawn(a, {0, 0, 0});
    CountSwitchesOn(b, mine);
    for (int sign : {1, -1}) {
        // Taken anew for each direction, so the arrival from the first pass cannot satisfy the
        // second.
        int before = switches;
        In(a, [&] { Weapons(mine)->SelectNextWeapon(sign); });
        ASSERT_TRUE(StepUntil([&] { return switches == before + 1; }, 60)) << "sign " << sign;
        EXPECT_EQ(Weapons(mine)->CurrentWeaponIndex, 0);
        EXPECT_TRUE(ShownEverywhere(mine, "pistol"));
    }
}

TEST_F(WeaponSet, PickingUpAnOwnedWeaponAddsAMagazineToTheReserveAndKeepsTheSelection) {
    Client& a = AddArmedClient();
    AddArmedClient();
    game::CharacterMotor* mine = Spawn(a, {0, 0, 0});
    auto* pistol = Weapons(mine)->GetGunById("pistol");
    ASSERT_EQ(pistol->totalAmmoCount, 20) << "the template's 30 count the first magazine";
    // The volume is placed over the spawn point at the origin, so the player touches it without
    // having to move.
    auto copies = PlacePickup("pistol", {0, 1, 0});
    ASSERT_TRUE(StepUntil([&] { return AllGone(copies); }, 30)) << "every client removes it";
    // One magazine of 10 goes to the reserve, 20 + 10 = 30, while the loaded magazine stays at 10.
    EXPECT_EQ(pistol->totalAmmoCount, 30);
    EXPECT_EQ(pistol->ammo, 10);
    EXPECT_EQ(Ids(Weapons(mine)->ActiveGuns), (std::vector<std::string>{"pistol"}));
    EXPECT_TRUE(ShownEverywhere(mine, "pistol"));
}

TEST_F(WeaponSet, PickingUpAnUnownedGunAppendsItForThisMatchAndCyclingReachesIt) {
    Client& a = AddArmedClient();
    AddArmedClient();
    game::CharacterMotor* mine = Spawn(a, {0, 0, 0});
    auto copies = PlacePickup("rifle", {0, 1, 0});
    ASSERT_TRUE(StepUntil([&] { return AllGone(copies); }, 30));
    game::PlayerWeaponManager* weapons = Weapons(mine);
    // The rifle moves from one list to the other and goes to the end, so the pistol keeps index 0
    // and the current selection still points at it.
    EXPECT_EQ(Ids(weapons->ActiveGuns), (std::vector<std::string>{"pistol", "rifle"}));
    EXPECT_EQ(Ids(weapons->InactiveGuns), (std::vector<std::string>{"chainsaw", "gloves"}));
    // A selection sent by mistake would need time to arrive, so a few steps pass before checking
    // that the pistol is still shown.
    Step(10);
    EXPECT_TRUE(ShownEverywhere(mine, "pistol")) << "taken, not selected";
    EXPECT_FALSE(weapons->GetGunById("rifle")->myShopItem()->IsBought())
        << "the shop's bought state is not touched";
    // Forward to the rifle, forward again wraps to the pistol, back wraps to the rifle.
    for (auto [sign, shown] :
         std::vector<std::pair<int, std::string>>{{1, "rifle"}, {1, "pistol"}, {-1, "rifle"}}) {
        In(a, [&] { weapons->SelectNextWeapon(sign); });
        EXPECT_TRUE(StepUntil([&] { return ShownEverywhere(mine, shown); }, 60)) << shown;
    }
}

TEST_F(WeaponSet, ASwitchDropsAReloadAndTheMagazineStaysAsItWas) {
    Client& a = AddArmedClient();
    AddArmedClient();
    game::CharacterMotor* mine = Spawn(a, {0, 0, 0});
    game::PlayerWeaponManager* weapons = Weapons(mine);
    auto* pistol = weapons->GetGunById("pistol");
    // Where a reload of an emptied magazine stands while its clip plays.
    pistol->ammo = 3;
    // The state is set by hand, so the test depends on neither firing nor the length of the reload
    // animation.
    pistol->isReloading = true;
    ASSERT_TRUE(pistol->isReloading);
    // An id that is not owned selects that weapon all the same.
    In(a, [&] { weapons->SelectWeapon("rifle"); });
    ASSERT_TRUE(StepUntil([&] { return ShownEverywhere(mine, "rifle"); }, 60));
    In(a, [&] { weapons->SelectWeapon("pistol"); });
    // The wait comes before the checks below, so they read the pistol after it has been put away
    // and taken out again.
    ASSERT_TRUE(StepUntil([&] { return ShownEverywhere(mine, "pistol"); }, 60));
    EXPECT_FALSE(pistol->isReloading);
    // 3 loaded and 20 in reserve are the numbers from before the switch, so no rounds moved
    // between the two.
    EXPECT_EQ(pistol->ammo, 3);
    EXPECT_EQ(pistol->totalAmmoCount, 20);
}

TEST_F(WeaponSet, AnUnknownIdSelectsTheFirstWeapon) {
    Client& a = AddArmedClient();
    AddArmedClient();
    game::CharacterMotor* mine = Spawn(a, {0, 0, 0});
    // The chainsaw is taken first because the pistol is also the starting weapon: without this
    // step the test would pass even if the unknown id were ignored.
    In(a, [&] { Weapons(mine)->SelectWeapon("chainsaw"); });
    ASSERT_TRUE(StepUntil([&] { return ShownEverywhere(mine, "chainsaw"); }, 60));
    In(a, [&] { Weapons(mine)->SelectWeapon("no-such-gun"); });
    EXPECT_TRUE(StepUntil([&] { return ShownEverywhere(mine, "pistol"); }, 60));
}

TEST_F(WeaponSet, ALateJoinerSeesEachCharacterHoldingItsWeapon) {
    Client& a = AddArmedClient();
    Client& b = AddArmedClient();
    game::CharacterMotor* first = Spawn(a, {0, 0, 0});
    game::CharacterMotor* second = Spawn(b, {6, 0, 0});
    In(a, [&] { Weapons(first)->SelectWeapon("chainsaw"); });
    In(b, [&] { Weapons(second)->SelectWeapon("rifle"); });
    // Both selections have reached the clients already present before the newcomer is added, so it
    // cannot learn of them from calls still under way. Neither weapon is the starting pistol, so a
    // default cannot pass for the right answer.
    ASSERT_TRUE(StepUntil(
        [&] { return ShownEverywhere(first, "chainsaw") && ShownEverywhere(second, "rifle"); },
        60));
    Client& late = AddArmedClient();
    game::CharacterMotor* third = Spawn(late, {-6, 0, 0});
    // No selection call is stored for the newcomer: the state message carries the index.
    ASSERT_TRUE(StepUntil(
        [&] {
            return ShownWeapon(late, first) == "chainsaw" && ShownWeapon(late, second) == "rifle";
        },
        120))
        << ShownWeapon(late, first) << " / " << ShownWeapon(late, second);
    EXPECT_EQ(Weapons(CopyOn(late, first))->currentGunIndex(), kChainsaw);
    EXPECT_EQ(Weapons(CopyOn(late, second))->currentGunIndex(), kRifle);
    // The other direction: the clients that were there before show the newcomer's character with
    // its starting pistol.
    for (auto& c : clients) EXPECT_EQ(ShownWeapon(*c, third), "pistol") << c->world->Options().name;
}

// A character's owner may hear of a newcomer before its own weapons are set up: what it tells
// the newcomer then is "no weapon", not the first gun of the list, which nobody would correct.
TEST_F(WeaponSet, AnOwnerWithNoWeaponYetTellsANewcomerOfNone) {
    Client& a = AddArmedClient();
    Client& b = AddArmedClient();
    game::CharacterMotor* first = Spawn(a, {0, 0, 0});
    ASSERT_EQ(ShownWeapon(b, first), "pistol");
    In(a, [&] {
        // Created in the world directly and not through the network, so this character is seen
        // before anything has put a weapon in its hand.
        engine::Entity* fresh = a.world->InstantiateTemplate(kCharacterTemplate, {});
        ASSERT_NE(fresh, nullptr);
        game::PlayerWeaponManager* weapons = fresh->GetComponent<game::PlayerWeaponManager>();
        ASSERT_EQ(weapons->CurrentWeapon.Get(), nullptr);
        // No weapon is expressed as the size of the gun list, one past the last valid index. Index
        // 0 would name a real gun.
        EXPECT_EQ(weapons->currentGunIndex(), weapons->AllGuns().size());
    });
    game::PlayerWeaponManager* shown = Weapons(CopyOn(b, first));
    // Calls the receiving method directly on b's copy with that same value. The index travels as a
    // single byte, which limits how long the gun list can grow.
    In(b, [&] { shown->CreateWeaponRPC(static_cast<std::uint8_t>(shown->AllGuns().size())); });
    // The copy showed the pistol a moment ago, so the value has to clear the weapon in hand, not
    // merely leave it unchanged.
    EXPECT_EQ(ShownWeapon(b, first), "");
    EXPECT_EQ(shown->CurrentWeapon.Get(), nullptr);
}

}  // namespace

namespace {

// The gravity gun is the owner's current weapon from the start, yet b must neither see a weapon
// nor receive a selection.
TEST_F(WeaponSet, InFunPhysicsTheGravityGunIsInHandWithoutAWordToTheOthers) {
    mode = game::GameMode::FunPhysics;
    Client& a = AddArmedClient();
    Client& b = AddArmedClient();
    game::CharacterMotor* mine = nullptr;
    In(a, [&] {
        std::vector<engine::Value> data(6, engine::Value(std::uint8_t(0)));
        engine::NetworkView* view =
            a.net->Instantiate(kCharacterTemplate, {0, 0, 0}, engine::Quat::Identity(), 0, data);
        ASSERT_NE(view, nullptr);
        mine = view->GetEntity().GetComponent<game::CharacterMotor>();
        a.match->OurPlayer = mine;
    });
    // The listener below needs a copy on b, and the count is meant to begin once that copy has
    // started.
    ASSERT_TRUE(StepUntil([&] { return CopyOn(b, mine) && CopyOn(b, mine)->HasStarted(); }));
    int switches = 0;
    Weapons(CopyOn(b, mine))->WeaponSwitched.Add([&](game::BaseWeaponScript*) { ++switches; });
    // Something that should not happen cannot be waited for, so a full second passes to let a
    // stray selection arrive.
    Step(60);
    game::PlayerWeaponManager* weapons = Weapons(mine);
    ASSERT_NE(weapons->CurrentWeapon.Get(), nullptr);
    EXPECT_EQ(weapons->CurrentWeapon.Get(), weapons->gravityGun.Get());
    EXPECT_TRUE(weapons->gravityGun->GetEntity().ActiveSelf());
    // The gun carries the view id of the character holding it, although no selection was
    // announced.
    EXPECT_EQ(weapons->gravityGun->parentViewID(), mine->View()->ViewId());
    EXPECT_EQ(ShownWeapon(b, mine), "");
    EXPECT_EQ(switches, 0);
}

}  // namespace
