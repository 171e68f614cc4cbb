#include "ui/MiniMapCamera.h"

#include "engine/core/Transform.h"

namespace game {

TR_REGISTER_COMPONENT(MiniMapCamera)

void MiniMapCamera::Reflect(engine::TypeBuilder<MiniMapCamera>& t) {
    t.Field("target", &MiniMapCamera::target).Field("height", &MiniMapCamera::height);
}

void MiniMapCamera::LateUpdate() {
    engine::Transform* followed = target.Get();
    if (!followed) return;
    engine::Vec3 at = followed->Position();
    GetTransform().SetPosition(at + engine::Vec3::Up() * height);
    // Straight down, the map's +z is up on the minimap.
    GetTransform().LookAt(at, engine::Vec3(0, 0, 1));
}

}  // namespace game
