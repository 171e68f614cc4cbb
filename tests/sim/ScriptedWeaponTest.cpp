// A script's weapon event: the character takes that weapon into its hands on every client, and
// one it lacks it is given for the run, once, beside the ones it has.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "RoomFixture.h"
#include "TestWeapon.h"
#include "engine/core/Entity.h"
#include "sim/ScenarioScript.h"
#include "sim/ScriptedPlayer.h"
#include "weapons/PlayerWeaponManager.h"

using namespace chartest;

namespace {

// The room's character with a third gun it has not got.
constexpr const char* kArmoury = R"({"components": [
    {"type": "NetworkView"},
    {"type": "CharacterController", "radius": 0.5, "height": 2, "center": [0, 1, 0]},
    {"type": "CharacterMotor", "Arms": "Arms", "bodyContainer": "Body",
     "FPSCameraPosition": "Arms", "shadowPlane": "Shadow", "grenagePivot": "Arms"},
    {"type": "PlayerWeaponManager", "InActiveGunsContainer": "Arms/Guns"}],
  "children": [
    {"name": "Arms", "position": [0, 1.5, 0], "children": [
        {"name": "Guns", "children": [
            {"name": "Pistol", "active": false, "components": [
                {"type": "TestWeapon"}, {"type": "ShopItem", "id": "pistol", "isFreeGood": true}]},
            {"name": "Shotgun", "active": false, "components": [
                {"type": "TestWeapon", "weaponIndexForAnimator": 2, "magazineCapacity": 6,
                 "totalAmmoCount": 12},
                {"type": "ShopItem", "id": "shotgun"}]}]}]},
    {"name": "Body"},
    {"name": "Shadow"}]})";

class ScriptedWeapons : public RoomTest {
protected:
    void TakeWeapon(Client& c, const std::string& id) {
        In(c, [&] {
            if (!scripted)
                scripted =
                    c.world->CreateEntity("ScriptedPlayer")->AddComponent<game::ScriptedPlayer>();
            game::ScriptEvent event;
            event.kind = game::ScriptEvent::Kind::Weapon;
            event.weapon = id;
            std::string refused;
            EXPECT_TRUE(scripted->Deliver(event, refused)) << refused;
        });
    }
    static int Owned(game::CharacterMotor* motor, const std::string& id) {
        const auto& guns = motor->playerWeaponManager->ActiveGuns;
        return static_cast<int>(std::count_if(
            guns.begin(), guns.end(), [&](const auto& gun) { return gun && gun->ID() == id; }));
    }
    static std::string InHands(game::CharacterMotor* motor) {
        return motor->playerWeaponManager->currentGuId();
    }
    game::ScriptedPlayer* scripted = nullptr;
};

TEST_F(ScriptedWeapons, AWeaponTheCharacterLacksIsGivenOnceAndTakenIntoItsHandsEverywhere) {
    characterJson = kArmoury;
    Client& a = AddClient();
    Client& b = AddClient();
    game::CharacterMotor* me = Spawn(a, {0, 0, 0});
    ASSERT_EQ(Owned(me, "shotgun"), 0) << "not bought";
    ASSERT_EQ(InHands(me), "pistol");
    TakeWeapon(a, "shotgun");
    Step(10);
    EXPECT_EQ(Owned(me, "shotgun"), 1);
    EXPECT_EQ(InHands(me), "shotgun");
    EXPECT_EQ(InHands(CopyOn(b, me)), "shotgun");
    // Asked again for the one in its hands: taking up a weapon it has is no pickup, and no
    // ammunition comes with it.
    int reserve = me->playerWeaponManager->GetGunById("shotgun")->totalAmmoCount;
    TakeWeapon(a, "shotgun");
    Step(10);
    EXPECT_EQ(me->playerWeaponManager->GetGunById("shotgun")->totalAmmoCount, reserve);
    // Back to one it has, and again to the given one: nothing is given twice.
    TakeWeapon(a, "pistol");
    Step(10);
    EXPECT_EQ(InHands(CopyOn(b, me)), "pistol");
    TakeWeapon(a, "shotgun");
    Step(10);
    EXPECT_EQ(Owned(me, "shotgun"), 1);
    EXPECT_EQ(Owned(me, "pistol"), 1);
    EXPECT_EQ(InHands(CopyOn(b, me)), "shotgun");
}

}  // namespace
