#pragma once
// The shoulder rocket launcher: its owner aims each rocket at the crosshair and sends the pose to
// every client, which all launch the same rocket. The rocket in the barrel shows while loaded.
#include "engine/core/Object.h"
#include "weapons/SyncShootGun.h"

namespace engine {
class Entity;
}

namespace game {

class MiniRPG : public SyncShootGun {
    TR_COMPONENT(MiniRPG, SyncShootGun)
public:
    engine::Ref<engine::Entity> missileInBarrel;

    static void Reflect(engine::TypeBuilder<MiniRPG>& t);

    void PushBullet() override;
    void ShootFromRPC(const engine::Vec3& pos, const engine::Vec3& rot, float timeSince) override;
    bool OnFindAmmo() override;
    void ShowLoaded();
};

}  // namespace game
