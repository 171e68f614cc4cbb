#pragma once
// The gravity gun of the fun-physics game: it shoots plain physical objects out of its muzzle,
// spinning a little. Only the player who shoots sees them; nothing of it is networked.
#include <vector>

#include "engine/core/TemplateRef.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/GravityBullet.h"

namespace game {

class SpawnerGun : public BaseWeaponScript {
    TR_COMPONENT(SpawnerGun, BaseWeaponScript)
public:
    engine::TemplateRef currentSpawnBullet;
    std::vector<GravityBullet> bullets;  // the choices, each with its icon
    float accel = 20;

    static void Reflect(engine::TypeBuilder<SpawnerGun>& t);

    void SetBullet(const engine::TemplateRef& bullet) { currentSpawnBullet = bullet; }
    void PushBullet() override;
};

}  // namespace game
