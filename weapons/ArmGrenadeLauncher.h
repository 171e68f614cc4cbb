#pragma once
// The wrist grenade launcher: one lobbed grenade per press, its strength set by the template,
// sent by the owner and thrown alike on every client. The grenade on the arm shows while loaded.
#include "engine/core/Object.h"
#include "weapons/SyncShootGun.h"

namespace engine {
class Entity;
}

namespace game {

class ArmGrenadeLauncher : public SyncShootGun {
    TR_COMPONENT(ArmGrenadeLauncher, SyncShootGun)
public:
    engine::Ref<engine::Entity> grenadeBulletPlaceholder;
    float holdStrength = 0;

    static void Reflect(engine::TypeBuilder<ArmGrenadeLauncher>& t);

    // The throw's strength from the template's hold strength.
    float ThrowStrength() const { return holdStrength * 9 + 5; }

    void PushBullet() override;
    void ThrowFromRPC(const engine::Vec3& pos, const engine::Vec3& rot, float strength) override;
    bool OnFindAmmo() override;
    void ShowLoaded();
};

}  // namespace game
