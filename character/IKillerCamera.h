#pragma once
// The camera that shows the local player who killed them. The camera switcher of the map scene
// registers itself in `current`; without one the dead player keeps the view they had.
#include "engine/core/Object.h"
#include "engine/core/PerWorld.h"

namespace engine {
class Transform;
}

namespace game {

class IKillerCamera {
public:
    virtual ~IKillerCamera() = default;

    static inline engine::PerWorld<engine::Ref<IKillerCamera>> current;

    virtual void ActivateKillercamera(engine::Transform& target) = 0;
    // Back to the first-person view, if the killer camera has the view.
    virtual void DisableKillerCamera() = 0;
};

}  // namespace game
