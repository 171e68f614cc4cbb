#pragma once
// A room of several clients whose characters hold a shop's worth of weapons: a free pistol, and
// a rifle, a chainsaw and boxing gloves on sale (not bought). Every character comes from
// the same template, so every client lists the weapons in the same order.
#include <string>

#include "character/RoomFixture.h"
#include "weapons/PlayerWeaponManager.h"

namespace weaponstest {

class WeaponRoomTest : public chartest::RoomTest {
public:
    // The order of the weapons under the hand, and so their network index.
    static constexpr int kPistol = 0, kRifle = 1, kChainsaw = 2, kGloves = 3;

    // A client of the room whose characters carry this fixture's weapons.
    chartest::Client& AddArmedClient();
    // A floor under the origin in every client's world, for tests where positions matter.
    void GroundEverywhere();
    static game::PlayerWeaponManager* Weapons(game::CharacterMotor* motor);
    // The shop id of the weapon `client` shows in `motor`'s hands; "" for none.
    std::string ShownWeapon(chartest::Client& client, game::CharacterMotor* motor);
    // Every client shows `motor` holding the weapon with this shop id.
    bool ShownEverywhere(game::CharacterMotor* motor, const std::string& id);
};

}  // namespace weaponstest
