#pragma once
// Glides the menu's camera to the pose of the screen being shown instead of cutting to it, so
// that the stage seems to turn towards each screen.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace game {

class MenuCameraMover : public engine::Component {
    TR_COMPONENT(MenuCameraMover, engine::Component)
public:
    float seconds = 0.4f;  // 0: cut at once

    static void Reflect(engine::TypeBuilder<MenuCameraMover>& t) {
        t.Field("seconds", &MenuCameraMover::seconds);
    }
    void MoveTo(const engine::Vec3& position, const engine::Quat& rotation);
    bool Moving() const { return moving_; }
    void Update() override;

private:
    engine::Vec3 fromPosition_, toPosition_;
    engine::Quat fromRotation_, toRotation_;
    float elapsed_ = 0;
    bool moving_ = false;
};

}  // namespace game
