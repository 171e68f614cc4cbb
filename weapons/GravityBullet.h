#pragma once
// One choice of the spawner gun: the picture that stands for the object it throws.
#include "engine/core/Assets.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Sprite;
}

namespace game {

struct GravityBullet {
    TR_RECORD(GravityBullet)
    engine::AssetRef<engine::Sprite> icon;

    static void Reflect(engine::RecordBuilder<GravityBullet>& r) {
        r.Field("icon", &GravityBullet::icon);
    }
};

}  // namespace game
