#pragma once
// The camera that looks at whoever killed the local player, from a fixed spot beside and above
// them (in world axes, whatever way the killer faces), until the player continues.
#include "character/BaseCamera.h"

namespace game {

class KillerCamera : public BaseCamera {
    TR_COMPONENT(KillerCamera, BaseCamera)
public:
    // Where the camera stands and what it looks at, from the target's position.
    static constexpr float kBackAlongX = 3;
    static constexpr float kUp = 1.92f;
    static constexpr float kLookUp = 1.47f;

    engine::Ref<engine::Transform> target;

    static void Reflect(engine::TypeBuilder<KillerCamera>& t);

    void SetTarget(engine::Transform* value) override { target = value; }
    void Enable() override;
    void Disable() override;
    void LateUpdate() override;
};

}  // namespace game
