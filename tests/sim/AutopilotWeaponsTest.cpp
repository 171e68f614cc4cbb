// The autopilot and its weapons: it switches among those it owns now and then, and walks over to
// ammunition and weapons it sees lying about.
#include <gtest/gtest.h>

#include <string>

#include "CharacterFixture.h"
#include "character/GameInputController.h"
#include "core/ShopItem.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/BoxCollider.h"
#include "match/GameController.h"
#include "sim/Autopilot.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"

using namespace chartest;

namespace {

// The character of the autopilot tests with a weapon manager, two owned guns and a third on
// sale in the hand, and a volume that touches pickups.
constexpr const char* kArmedJson = R"({"components": [
    {"type": "CharacterController", "radius": 0.5, "height": 2, "center": [0, 1, 0]},
    {"type": "TestLife"},
    {"type": "CharacterMotor", "Arms": "Arms", "bodyContainer": "Body",
     "FPSCameraPosition": "Arms/Head", "shadowPlane": "Shadow"},
    {"type": "PlayerWeaponManager", "InActiveGunsContainer": "Arms/Guns"}],
  "children": [
    {"name": "Arms", "position": [0, 1.5, 0], "children": [
        {"name": "Head"},
        {"name": "Guns", "children": [
            {"name": "Pistol", "active": false, "components": [
                {"type": "BaseWeaponScript", "magazineCapacity": 10, "totalAmmoCount": 30},
                {"type": "ShopItem", "id": "pistol", "isFreeGood": true}]},
            {"name": "Rifle", "active": false, "components": [
                {"type": "BaseWeaponScript", "magazineCapacity": 20, "totalAmmoCount": 60},
                {"type": "ShopItem", "id": "rifle", "isFreeGood": true}]},
            {"name": "Shotgun", "active": false, "components": [
                {"type": "BaseWeaponScript", "magazineCapacity": 6, "totalAmmoCount": 18},
                {"type": "ShopItem", "id": "shotgun", "price": 400}]}]}]},
    {"name": "Body"},
    {"name": "Shadow"},
    {"name": "PickupTrigger", "components": [
        {"type": "SphereCollider", "isTrigger": true, "radius": 1.1, "center": [0, 1, 0]}]}]})";

// A world with one armed character and a match without other players, so there is no target to
// draw the autopilot away from switching weapons and collecting pickups.
struct ArmedArena {
    explicit ArmedArena(std::uint64_t seed) {
        engine::Log::SetEcho(false);
        engine::World::Scope scope(world);
        // The template has to be registered under this name before InstantiateTemplate below asks
        // for it.
        world.Templates().AddFromJson("ArmedCharacter", kArmedJson);
        engine::Entity* ground = world.CreateEntity("Ground");
        ground->GetTransform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->SetSize({400, 1, 400});
        engine::InstantiateParams params;
        me = world.InstantiateTemplate("ArmedCharacter", params)
                 ->GetComponent<game::CharacterMotor>();
        engine::Entity* e = world.CreateEntity("GameController");
        e->AddComponent<engine::NetworkView>();
        match = e->AddComponent<game::GameController>();
        // OtherPlayers stays empty, unlike in the arena of the plain autopilot tests.
        match->OurPlayer = me->GetEntity().GetComponent<TestLife>();
        world.CreateEntity("GameWindow")->AddComponent<game::GameInputController>();
        pilot = world.CreateEntity("Autopilot")->AddComponent<game::Autopilot>();
        // Seeded before any frame runs, so the choices of a test repeat from one run to the next.
        pilot->Seed(seed);
    }
    ~ArmedArena() { engine::Log::SetEcho(true); }

    // A pickup lying at `at`: ammunition, or the weapon with shop id `gunId`.
    engine::Entity* Pickup(engine::Vec3 at, const std::string& gunId = "") {
        engine::World::Scope scope(world);
        engine::Entity* e = world.CreateEntity("Pickup");
        // The tag tells the two kinds of pickup apart, and an empty gunId means ammunition.
        e->tag = gunId.empty() ? "Ammo" : "PickupGun";
        e->SetLayer(engine::Layers::IgnoreRaycast);
        e->GetTransform().SetPosition(at);
        auto* box = e->AddComponent<engine::BoxCollider>();
        // As a trigger the box is something to walk into, not an obstacle that would stop the
        // character in front of it.
        box->SetTrigger(true);
        box->SetSize({1.4f, 1.2f, 1.2f});
        // Only a weapon gets a shop item. Its id names the gun meant: "shotgun" matches the
        // Shotgun that the character already carries in its template but does not own.
        if (!gunId.empty()) e->AddComponent<game::ShopItem>()->id = gunId;
        return e;
    }

    void Run(double seconds) {
        engine::World::Scope scope(world);
        // The same rounding to whole frames at 60 a second: 0.1 seconds gives 6 frames and 25
        // seconds gives 1500.
        world.RunFrames(static_cast<int>(seconds * 60 + 0.5), kFrame);
    }
    game::PlayerWeaponManager* Weapons() { return me->playerWeaponManager.Get(); }

    engine::World world;
    game::CharacterMotor* me = nullptr;
    game::GameController* match = nullptr;
    game::Autopilot* pilot = nullptr;
};

TEST(AutopilotWeapons, SwitchesAmongTheWeaponsItOwnsNowAndThen) {
    ArmedArena arena(7);
    // A few frames let the weapon manager sort out its guns before the list is checked.
    arena.Run(0.1);
    // The pistol and the rifle are free goods and count as owned. The shotgun has a price of 400
    // and is left out.
    ASSERT_EQ(arena.Weapons()->ActiveGuns.size(), 2u);
    int switches = 0;
    std::string held;
    // Added after the first frames, so a weapon taken up at the very start is not counted as a
    // switch. The id is overwritten each time, which leaves the gun of the latest switch in held.
    arena.Weapons()->WeaponSwitched.Add([&](game::BaseWeaponScript* gun) {
        ++switches;
        held = gun->ID();
    });
    // Switching happens only now and then, so the run is long, 7200 frames, to leave room for at
    // least two.
    arena.Run(120);
    EXPECT_GE(switches, 2) << "two minutes of play";
    EXPECT_NE(held, "shotgun") << "only owned weapons come up";
}

TEST(AutopilotWeapons, WalksOverToAmmunitionAndAWeaponInSightAndTakesThem) {
    ArmedArena arena(7);
    arena.Run(0.1);
    // The pickups lie on opposite sides, about 11.4 and exactly 10 units from the start. The
    // character's trigger has a radius of 1.1, so neither can be taken without walking there, and
    // getting both means turning round.
    engine::Entity* ammo = arena.Pickup({9, 0.35f, 7});
    engine::Entity* gun = arena.Pickup({-8, 0.6f, -6}, "shotgun");
    // Time enough for both walks, about 21 units from one pickup to the other included.
    arena.Run(25);
    EXPECT_TRUE(ammo->IsDestroyRequested()) << "the ammunition was taken";
    EXPECT_TRUE(gun->IsDestroyRequested()) << "the weapon was taken";
    // The shotgun joins the pistol and the rifle, so taking the pickup made the weapon usable as
    // well as removing it from the floor.
    EXPECT_EQ(arena.Weapons()->ActiveGuns.size(), 3u);
}

}  // namespace
