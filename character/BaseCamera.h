#pragma once
// The common base of every camera behaviour on the scene's main camera. Exactly one of them
// drives the camera at a time; the camera switcher turns them on and off.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

class BaseCamera : public engine::Component {
    TR_COMPONENT(BaseCamera, engine::Component)
public:
    engine::Ref<engine::Camera> cam;
    // One over the screen size in pixels, taken when the camera is created: look deltas in
    // pixels become fractions of the screen.
    float screenW = 0;
    float screenH = 0;

    static void Reflect(engine::TypeBuilder<BaseCamera>&) {}

    void OnCreate() override;

    virtual void Enable() {}
    virtual void Disable() {}
    virtual void SetTarget(engine::Transform* /*target*/) {}
    virtual void EnterSniperMode() {}
};

}  // namespace game
