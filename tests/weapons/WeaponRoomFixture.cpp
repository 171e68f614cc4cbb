/*
 * Gives each character in a room the same weapons and tells which one each client sees in a
 * character's hands. AddArmedClient sets the character template before a client joins; a test then
 * spawns characters, changes weapons and polls ShownEverywhere. That asks ShownWeapon for each
 * client, which looks up the client's own copy of the character and reads its weapon manager
 * through Weapons. A copy without a weapon manager yields an empty id, so polling can start before
 * the weapon is there.
 */
#include "WeaponRoomFixture.h"

#include "engine/core/Entity.h"
#include "engine/physics/BoxCollider.h"
#include "weapons/BaseWeaponScript.h"

namespace weaponstest {

namespace {

// The room fixture's character with other weapons in the hand: only the pistol is owned from
// the start. The gravity gun of the fun-physics mode lies outside the selectable weapons.
constexpr const char* kArmedCharacterJson = R"({"components": [
    {"type": "NetworkView"},
    {"type": "CharacterController", "radius": 0.5, "height": 2, "center": [0, 1, 0]},
    {"type": "CharacterMotor", "Arms": "Arms", "bodyContainer": "Body",
     "FPSCameraPosition": "Arms/Head", "shadowPlane": "Shadow", "ghostPrefab": "Ghost",
     "grenagePivot": "Arms/Hand", "hudPivot": "HudPivot"},
    {"type": "PlayerWeaponManager", "InActiveGunsContainer": "Arms/Guns",
     "gravityGun": "Arms/GravityGun"},
    {"type": "DamageReciver2"},
    {"type": "CharacterInputController"},
    {"type": "LifeProbe"}],
  "children": [
    {"name": "Arms", "position": [0, 1.5, 0], "children": [
        {"name": "Head"},
        {"name": "Hand", "position": [0.5, 0, 0.5]},
        {"name": "GravityGun", "active": false, "components": [
            {"type": "TestWeapon"}, {"type": "ShopItem", "id": "gravity", "isFreeGood": true}]},
        {"name": "Guns", "children": [
            {"name": "Pistol", "active": false, "components": [
                {"type": "TestWeapon", "magazineCapacity": 10, "totalAmmoCount": 30},
                {"type": "ShopItem", "id": "pistol", "isFreeGood": true}]},
            {"name": "Rifle", "active": false, "components": [
                {"type": "TestWeapon", "weaponIndexForAnimator": 1, "magazineCapacity": 20,
                 "totalAmmoCount": 60},
                {"type": "ShopItem", "id": "rifle", "price": 500}]},
            {"name": "Chainsaw", "active": false, "components": [
                {"type": "Chainsaw", "weaponClass": "Melee", "weaponIndexForAnimator": 4,
                 "damagePerHit": 30},
                {"type": "ShopItem", "id": "chainsaw", "price": 900}]},
            {"name": "Gloves", "active": false, "components": [
                {"type": "BoxingGloves", "weaponClass": "Melee", "weaponIndexForAnimator": 4},
                {"type": "ShopItem", "id": "gloves", "price": 100}]}]}]},
    {"name": "Body"},
    {"name": "Shadow"},
    {"name": "HudPivot", "position": [0, 2.7, 0]},
    {"name": "PickupTrigger", "components": [
        {"type": "SphereCollider", "isTrigger": true, "radius": 1.1, "center": [0, 1, 0]}]},
    {"name": "Ghost", "active": false, "components": [{"type": "PlayerGhost"}]}]})";

}  // namespace

chartest::Client& WeaponRoomTest::AddArmedClient() {
    // Before the client joins: the copies of the characters already in the room come from it.
    characterJson = kArmedCharacterJson;
    return AddClient();
}

// The box is 1 high and centred at -0.5, so its top lies at y 0, and it reaches 20 from the origin
// along x and z. Only clients already in the room get one, so call this after adding them.
void WeaponRoomTest::GroundEverywhere() {
    for (auto& c : clients) {
        In(*c, [&] {
            engine::Entity* ground = c->world->CreateEntity("Ground");
            ground->GetTransform().SetPosition({0, -0.5f, 0});
            ground->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
        });
    }
}

// A null motor gives null, so a failed lookup can be passed straight in.
game::PlayerWeaponManager* WeaponRoomTest::Weapons(game::CharacterMotor* motor) {
    return motor ? motor->playerWeaponManager.Get() : nullptr;
}

// Besides a shop id this can return "several", when another weapon object is on beside the current
// one. That matches no id in the template, so a half-finished switch fails the comparison until
// the old weapon is turned off.
std::string WeaponRoomTest::ShownWeapon(chartest::Client& client, game::CharacterMotor* motor) {
    game::PlayerWeaponManager* weapons = Weapons(CopyOn(client, motor));
    if (!weapons || !weapons->CurrentWeapon) return {};
    game::BaseWeaponScript* gun = weapons->CurrentWeapon.Get();
    // What shows is the one weapon object that is on.
    for (const auto& other : weapons->AllGuns())
        if (other && other.Get() != gun && other->GetEntity().ActiveSelf()) return "several";
    // A current weapon whose object is off counts as nothing shown, so choosing a weapon without
    // turning it on does not pass.
    return gun->GetEntity().ActiveSelf() ? gun->ID() : std::string();
}

// Includes the owner's client as well as the copies, and one differing client is enough for false.
bool WeaponRoomTest::ShownEverywhere(game::CharacterMotor* motor, const std::string& id) {
    for (auto& c : clients)
        if (ShownWeapon(*c, motor) != id) return false;
    return true;
}

}  // namespace weaponstest
