/*
 * Binds to the camera on its own entity, or failing that to the main one, and sets the pixel
 * scales.
 */
#include "character/BaseCamera.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

namespace game {

TR_REGISTER_COMPONENT(BaseCamera)

void BaseCamera::OnCreate() {
    cam = GetEntity().GetComponent<engine::Camera>();
    if (!cam) cam = engine::Camera::Main();
    // The floor of 1 keeps the division finite if the screen reports zero size.
    screenW = 1.0f / static_cast<float>(std::max(engine::Screen::Width(), 1));
    screenH = 1.0f / static_cast<float>(std::max(engine::Screen::Height(), 1));
}

}  // namespace game
