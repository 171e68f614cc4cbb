#pragma once
// The camera of the minimap: it hangs `height` metres over its target, looking straight down at
// it, after everything has moved this frame; it draws into a render target that an image of the
// HUD shows.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Transform;
}

namespace game {

class MiniMapCamera : public engine::Component {
    TR_COMPONENT(MiniMapCamera, engine::Component)
public:
    engine::Ref<engine::Transform> target;
    float height = 15;

    static void Reflect(engine::TypeBuilder<MiniMapCamera>& t);

    void LateUpdate() override;
};

}  // namespace game
