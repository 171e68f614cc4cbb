#pragma once
// A horse's legs swinging while it runs: each leg pivot rocks about its own x, the diagonal
// pairs in step, at a pace that follows the horse's speed. Standing, they come back straight.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class HorseController;

class HorseLegs : public engine::Component {
    TR_COMPONENT(HorseLegs, engine::Component)
public:
    std::vector<engine::Ref<engine::Transform>>
        legs;              // front left, front right, back left, back right
    float swing = 35;      // degrees either way at a full gallop
    float strideRate = 9;  // radians of stride per second at top speed

    static void Reflect(engine::TypeBuilder<HorseLegs>& t);

    void Start() override;
    void LateUpdate() override;

private:
    engine::Ref<HorseController> horse_;
    float phase_ = 0;
    float amount_ = 0;
};

}  // namespace game
