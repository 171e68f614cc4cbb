#pragma once
// The camera of the minimap: it hangs `height` metres over its target, looking straight down at
// it, after everything has moved this frame. With a `view` it draws into a square render target
// of `textureSize` pixels that this image of the HUD shows.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class RawImage;
class Transform;
}  // namespace engine

namespace game {

class MiniMapCamera : public engine::Component {
    TR_COMPONENT(MiniMapCamera, engine::Component)
public:
    engine::Ref<engine::Transform> target;
    float height = 15;
    engine::Ref<engine::RawImage> view;  // none: the camera draws wherever it is set to
    int textureSize = 256;

    static void Reflect(engine::TypeBuilder<MiniMapCamera>& t);

    void Start() override;
    void LateUpdate() override;
};

}  // namespace game
