#pragma once
// The grenade launcher: its owner sends each throw from the muzzle at a fixed strength, and
// every client throws the same grenade, which bursts on its first contact.
#include "weapons/SyncShootGun.h"

namespace game {

class GrenadeGun : public SyncShootGun {
    TR_COMPONENT(GrenadeGun, SyncShootGun)
public:
    static constexpr float kThrowStrength = 40;

    float holdStrength = 0;  // kept for the record; the launch strength is fixed

    static void Reflect(engine::TypeBuilder<GrenadeGun>& t);

    void StartShooting() override;
    void PushBullet() override;
    void ThrowFromRPC(const engine::Vec3& pos, const engine::Vec3& rot, float strength) override;
};

}  // namespace game
