#include "ui/MiniMapCamera.h"

#include <algorithm>
#include <memory>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

namespace game {

TR_REGISTER_COMPONENT(MiniMapCamera)

void MiniMapCamera::Reflect(engine::TypeBuilder<MiniMapCamera>& t) {
    t.Field("target", &MiniMapCamera::target)
        .Field("height", &MiniMapCamera::height)
        .Field("view", &MiniMapCamera::view)
        .Field("textureSize", &MiniMapCamera::textureSize);
}

void MiniMapCamera::Start() {
    engine::RawImage* image = view.Get();
    if (!image) return;
    engine::Camera* camera = GetComponent<engine::Camera>();
    if (!camera) {
        engine::Log::Error("MiniMapCamera: no camera on " + GetEntity().name + "; no minimap");
        return;
    }
    // A broken size must not ask for a texture the size of the machine's memory.
    int size = std::clamp(textureSize, 16, 2048);
    auto target = std::make_shared<engine::RenderTexture>(size, size);
    camera->SetTargetTexture(target);
    image->SetTexture(target);
}

void MiniMapCamera::LateUpdate() {
    engine::Transform* followed = target.Get();
    if (!followed) return;
    engine::Vec3 at = followed->Position();
    GetTransform().SetPosition(at + engine::Vec3::Up() * height);
    // Straight down, the map's +z is up on the minimap.
    GetTransform().LookAt(at, engine::Vec3(0, 0, 1));
}

}  // namespace game
