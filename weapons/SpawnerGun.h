#pragma once
// The gravity gun of the fun-physics game: it shoots plain physical objects out of its muzzle,
// spinning a little. Only the player who shoots sees them; nothing of it is networked. The
// objects go by their own lifetime (their templates carry one), and a gun keeps at most
// `maxSpawned` of them: a room that plays for hours must not fill up with them.
#include <deque>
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
    int maxSpawned = 30;  // the oldest goes when a shot would make one more

    static void Reflect(engine::TypeBuilder<SpawnerGun>& t);

    void SetBullet(const engine::TemplateRef& bullet) { currentSpawnBullet = bullet; }
    void PushBullet() override;
    // The objects of this gun still in the world, oldest first.
    int SpawnedCount();

private:
    void DropOldest();
    std::deque<engine::Ref<engine::Entity>> spawned_;
};

}  // namespace game
