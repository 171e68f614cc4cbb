/*
 * Prepares client worlds and drives their players through a weapon's use: floor and pool, a
 * spawned character, a selected weapon, a held trigger. The calls build on one another in that
 * order, since SpawnPlayer leaves the character in c.player, where Hold and FireAt find it.
 * Spawning and selecting wait on the clients present at that moment, so a test adds its clients
 * first if they are to be covered.
 */
#include "ShippedPlayersFixture.h"

#include <cstdint>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "match/GameController.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"

namespace weaponstest {

using chartest::Client;

namespace {
constexpr const char* kPlayerTemplate = "PlayerPrefab";
constexpr const char* kPoolTemplate = "WeaponsPool";
}  // namespace

Client& ShippedPlayersTest::AddPlayer() {
    Client& c = AddClient();
    In(c, [&] {
        engine::Entity* floor = c.world->CreateEntity("Floor");
        floor->GetTransform().SetPosition({0, -0.5f, 0});
        // The box is 1 high around y = -0.5, so its top is at y = 0, the height tests give as
        // feet.
        floor->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
        EXPECT_NE(c.world->InstantiateTemplate(kPoolTemplate, {}), nullptr);
    });
    return c;
}

game::CharacterMotor* ShippedPlayersTest::SpawnPlayer(Client& c, engine::Vec3 feet, float yaw) {
    game::CharacterMotor* mine = nullptr;
    In(c, [&] {
        std::vector<engine::Value> look(6, engine::Value(std::uint8_t(0)));
        engine::NetworkView* view =
            c.net->Instantiate(kPlayerTemplate, feet, engine::Quat::Euler(0, yaw, 0), 0, look);
        // A failed ASSERT leaves only this lambda; mine then stays null and the check below ends
        // the spawn.
        ASSERT_NE(view, nullptr);
        mine = view->GetEntity().GetComponent<game::CharacterMotor>();
        c.player = mine;
        c.match->OurPlayer = mine;
    });
    if (!mine) return nullptr;
    EXPECT_TRUE(StepUntil([&] {
        for (auto& other : clients) {
            game::CharacterMotor* copy = CopyOn(*other, mine);
            if (!copy || !copy->HasStarted()) return false;
        }
        return true;
    }));
    // Settled on the floor.
    Step(30);
    return mine;
}

game::BaseWeaponScript* ShippedPlayersTest::Hold(Client& c, const std::string& weaponId) {
    In(c, [&] { c.player->SelectWeapon(weaponId); });
    auto holds = [&](Client& where) {
        game::CharacterMotor* copy = CopyOn(where, c.player);
        game::PlayerWeaponManager* weapons = copy ? copy->playerWeaponManager.Get() : nullptr;
        game::BaseWeaponScript* gun = weapons ? weapons->CurrentWeapon.Get() : nullptr;
        // A gun that is selected but has not started yet does not count, so the wait goes on.
        return gun && gun->ID() == weaponId && gun->HasStarted() ? gun : nullptr;
    };
    EXPECT_TRUE(StepUntil([&] {
        for (auto& other : clients)
            if (!holds(*other)) return false;
        return true;
    }));
    return holds(c);
}

void ShippedPlayersTest::FireAt(Client& c, engine::Vec3 point, double seconds) {
    game::PlayerWeaponManager* weapons = c.player->playerWeaponManager.Get();
    In(c, [&] {
        weapons->bulletTargetPoint = point;
        c.player->StartShoot(0);
    });
    StepSeconds(seconds);
    In(c, [&] { c.player->StopShooting(); });
}

void ShippedPlayersTest::StepSeconds(double seconds) {
    // 60 steps make a second, and adding 0.5 rounds to the nearest step: 0.8 gives 48, 0.25 gives
    // 15.
    Step(static_cast<int>(seconds * 60 + 0.5));
}

float ShippedPlayersTest::HitPoints(const game::CharacterMotor* motor) {
    return motor->HP();
}

}  // namespace weaponstest
