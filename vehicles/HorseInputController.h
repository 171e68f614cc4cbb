#pragma once
// The riding controls: accelerate, brake (backs up), left and right buttons, or the keyboard's
// axes on a device without touch, copied into the horse every frame.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class HorseController;

class HorseInputController : public engine::Component {
    TR_COMPONENT(HorseInputController, engine::Component)
public:
    engine::Ref<HorseController> horseController;
    float accel = 0;
    float steer = 0;

    static void Reflect(engine::TypeBuilder<HorseInputController>& t);

    void OnEnable() override;
    void Update() override;

    void OnAccelDown() { accel = 1; }
    void OnAccelUp() { accel = 0; }
    void OnBrakeDown() { accel = -1; }
    void OnBrakeUp() { accel = 0; }
    void OnLeftDown() { steer = -1; }
    void OnLeftUp() { steer = 0; }
    void OnRightDown() { steer = 1; }
    void OnRightUp() { steer = 0; }
};

}  // namespace game
