#pragma once
// Makes a car that another client drives look driven: its wheels steer and spin from the two
// values of the car's stream while its own wheel kit is off. It draws the catalogue's wheel
// model of the car's wheel type in place of the template's own.
#include <vector>

#include "core/CatalogueEnums.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class AudioSource;
class Transform;
}  // namespace engine

namespace game {

class CarController;

class CarCloneAssist : public engine::Component {
    TR_COMPONENT(CarCloneAssist, engine::Component)
public:
    static constexpr float kFrontWheelYaw = 32;  // degrees at full steering
    static constexpr float kSpinPerSpeed = 900;  // degrees per second per streamed speed unit
    static constexpr float kEngineSoundReach = 12;

    float axesOffset = 0.4f;
    float speed = 0;  // from the stream: the kit's squared speed, as a byte
    float steer = 0;  // from the stream: -1..1
    WheelType wheelType = WheelType::Wheel1;
    std::vector<engine::Ref<engine::Transform>> FrontWheelBodyes;
    std::vector<engine::Ref<engine::Transform>> BackWheelBodies;
    engine::Ref<engine::AudioSource> engineAudioSource;
    engine::Ref<engine::Transform> wheelPivot;  // at wheel-axle height
    engine::Ref<CarController> car;

    static void Reflect(engine::TypeBuilder<CarCloneAssist>& t);

    void OnCreate() override;
    void Start() override;
    void Update() override;

    void OnPhysicsToggle(bool enabled);
    void StopEngineSound(bool stop);

private:
    engine::Transform* ReplaceWheel(engine::Transform* pivot);
    void Pose(std::vector<engine::Ref<engine::Transform>>& wheels, std::vector<float>& spins,
              float yaw, float degrees);

    // How far each drawn wheel has turned about its axle.
    std::vector<float> frontSpins_, backSpins_;
};

}  // namespace game
