/*
 * Each LateUpdate places the camera at fixed world offsets from the target's position, and leaves
 * it where it is while there is no target.
 */
#include "character/KillerCamera.h"

#include "engine/core/Transform.h"

namespace game {

TR_REGISTER_COMPONENT(KillerCamera)

void KillerCamera::Reflect(engine::TypeBuilder<KillerCamera>& t) {
    t.Field("target", &KillerCamera::target)
        // After the player cameras, so that it has the last word while it looks.
        .ExecutionOrder(100);
}

void KillerCamera::Enable() {
    SetEnabled(true);
    BaseCamera::Enable();
    // Detached with its world pose kept, so that no parent carries it along.
    GetTransform().SetParent(nullptr, true);
}

void KillerCamera::Disable() {
    BaseCamera::Disable();
    SetEnabled(false);
    target = nullptr;
}

void KillerCamera::LateUpdate() {
    engine::Transform* looked = target.Get();
    if (!looked) return;
    engine::Vec3 at = looked->Position();
    engine::Transform& self = GetTransform();
    // A target at (10, 0, 5) puts the camera at (7, 1.92, 5), looking slightly down at (10, 1.47,
    // 5).
    self.SetPosition(at - engine::Vec3(kBackAlongX, 0, 0) + engine::Vec3(0, kUp, 0));
    self.LookAt(at + engine::Vec3(0, kLookUp, 0));
}

}  // namespace game
