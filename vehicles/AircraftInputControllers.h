#pragma once
// The flying controls: the on-screen stick steers (or the keyboard's axes on a device without
// touch), two engine buttons climb and sink, a shoot button fires the mounted gun.
#include "character/IJoystickListener.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"

namespace engine {
class Entity;
}  // namespace engine

namespace game {

class HelicopterController;
class JoystickController;
class PlaneController;

class HeliInputController : public engine::Component, public IJoystickListener {
    TR_COMPONENT(HeliInputController, engine::Component)
public:
    engine::Ref<JoystickController> myJoystick;
    engine::Vec2 joystickDelta;
    engine::Ref<engine::Entity> shootBtn;
    engine::Ref<HelicopterController> myHeli;

    static void Reflect(engine::TypeBuilder<HeliInputController>& t);

    void OnEnable() override;
    void Update() override;

    void SetDelta(engine::Vec2 delta) override;
    void ShootBtnDown();
    void ShootBtnUp();
    // Engine up climbs, engine down sinks.
    void OnEngineUpBtnDown();
    void OnEngineUpBtnUp();
    void OnEngineDownBtnDown();
    void OnEngineDownBtnUp();
};

class PlaneInputController : public engine::Component, public IJoystickListener {
    TR_COMPONENT(PlaneInputController, engine::Component)
public:
    engine::Ref<JoystickController> myJoystick;
    engine::Vec2 joystickDelta;
    engine::Ref<engine::Entity> shootBtn;
    engine::Ref<PlaneController> myHeli;

    static void Reflect(engine::TypeBuilder<PlaneInputController>& t);

    void OnEnable() override;
    void Update() override;

    void SetDelta(engine::Vec2 delta) override;
    void ShootBtnDown();
    void ShootBtnUp();
    // Engine up opens the throttle, engine down closes it.
    void OnEngineUpBtnDown();
    void OnEngineUpBtnUp();
    void OnEngineDownBtnDown();
    void OnEngineDownBtnUp();
};

}  // namespace game
