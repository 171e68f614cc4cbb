#pragma once
// A room of clients whose players are the game's own character template ("PlayerPrefab", with
// every shipped gun and melee weapon in its hand), on a wide floor, each world with the shipped
// weapons pool. A test picks a weapon, aims and pulls the trigger as a player would, and the
// attack animation fires the shots on every client.
#include <string>

#include "character/RoomFixture.h"

namespace game {
class BaseWeaponScript;
}

namespace weaponstest {

class ShippedPlayersTest : public chartest::RoomTest {
public:
    static constexpr float kFullHitPoints = 70;

    // A client of the room with the floor and the weapons pool in its world.
    chartest::Client& AddPlayer();
    // Its player at `feet` facing `yaw` degrees, shown on every client.
    game::CharacterMotor* SpawnPlayer(chartest::Client& c, engine::Vec3 feet, float yaw = 0);
    // Every client shows `motor` holding the weapon with that shop id.
    game::BaseWeaponScript* Hold(chartest::Client& c, const std::string& weaponId);
    // The owner aims at `point` and fires one press: trigger down, `seconds` of play, trigger up.
    void FireAt(chartest::Client& c, engine::Vec3 point, double seconds = 0.8);
    void StepSeconds(double seconds);
    // The hit points `motor`'s owner keeps.
    static float HitPoints(const game::CharacterMotor* motor);
};

}  // namespace weaponstest
