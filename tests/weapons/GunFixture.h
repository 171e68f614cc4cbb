#pragma once
// Guns on a small shooter: a network view, a holder that relays the synchronised shots and
// throws through its view (to every client of the room, or straight back to itself outside a
// room) and says whether its attack still plays, and a switched-off weapon manager that only
// keeps the aim point. The gun hangs under it with three muzzles side by side. Several clients of
// one in-process room, each a world with the weapons pool, show the same shooter.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WeaponsFixture.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"
#include "support/TwoClientRoom.h"
#include "weapons/IAttackAnimation.h"
#include "weapons/IIShootableThrowable.h"
#include "weapons/IShootable.h"

namespace engine {
class NetworkService;
}
namespace game {
class BaseWeaponScript;
class PlayerWeaponManager;
}  // namespace game

namespace weaponstest {

class TestHolder : public engine::Component,
                   public game::IShootable,
                   public game::IIShootableThrowable,
                   public game::IAttackAnimation {
    TR_COMPONENT(TestHolder, engine::Component)
public:
    bool attacking = false;
    int stops = 0;
    int reloadCalls = 0;  // "ReloadR" heard
    std::vector<float> throwStrengths;

    static void Reflect(engine::TypeBuilder<TestHolder>& t);

    void StartShoot(float) override {}
    void StopShooting() override { ++stops; }
    void PushBulletForRPC(const engine::Vec3& pos, const engine::Vec3& rot, float time) override;
    void ThrowBulletForRPC(const engine::Vec3& pos, const engine::Vec3& rot,
                           float strength) override;
    bool IsInAttackMode() const override { return attacking; }

    void PushBulletRPC(const engine::Vec3& pos, const engine::Vec3& rot, float time);
    void ThrowBulletRPC(const engine::Vec3& pos, const engine::Vec3& rot, float strength);
    void ReloadR() { ++reloadCalls; }

    game::BaseWeaponScript* Gun() const;
};

// The shooter's template with `gunComponents` (JSON objects, comma separated) on its gun; the
// gun's muzzles are "Gun/Muzzle0" to "Gun/Muzzle2", 0.5 ahead of the gun, 0.3 apart.
std::string ShooterJson(const std::string& gunComponents);
inline constexpr const char* kMuzzles = R"("bulletPivots": ["Gun/Muzzle0", "Gun/Muzzle1", "Gun/Muzzle2"])";

game::PlayerWeaponManager* AimOf(game::BaseWeaponScript* gun);

// Guns in the one world of WeaponsTest, owned by this client.
class GunTest : public WeaponsTest {
protected:
    template <class T>
    T* Gun(const std::string& gunComponents, engine::Vec3 at = {}) {
        return dynamic_cast<T*>(MakeGun(gunComponents, at));
    }
    game::BaseWeaponScript* MakeGun(const std::string& gunComponents, engine::Vec3 at);
    int templates_ = 0;
};

// One of the room's two worlds.
struct GunClient {
    engine::World* world = nullptr;
    engine::NetworkService* net = nullptr;
};

// Two clients of one room.
class GunRoomTest : public ::testing::Test, protected TwoClientRoom {
protected:
    void SetUp() override;
    void TearDown() override;

    // The shooter made by `owner` with the gun components, and its copy on the other client;
    // both guns started.
    void SpawnShooter(const std::string& gunComponents);
    game::BaseWeaponScript* GunOn(GunClient& c) const;
    TestHolder* HolderOn(GunClient& c) const;

    void In(GunClient& c, const std::function<void()>& action);

    GunClient owner, viewer;
    int shooterViewId = 0;
};

}  // namespace weaponstest
