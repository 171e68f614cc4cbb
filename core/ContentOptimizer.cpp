/*
 * Thins out a scene by device profile as objects start: flagged objects are destroyed, and on weak
 * devices others lose their shadows or are switched off.
 */
#include "core/ContentOptimizer.h"

#include "core/Device.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace game {

TR_REGISTER_COMPONENT(ContentOptimizer)
TR_REGISTER_COMPONENT(DisableOnWeak)

void ContentOptimizer::Start() {
    if (Device::isWeakDevice()) {
        if (DestroyIfWeakDevice) GetWorld().Destroy(&GetEntity());
        // Destroy takes effect at the end of the frame, so the object can still be walked here.
        for (engine::Renderer* r : GetEntity().GetComponentsInChildren<engine::Renderer>(true)) {
            r->castShadows = false;
            r->receiveShadows = false;
        }
    } else if (DestroyIfStrongDevice) {
        GetWorld().Destroy(&GetEntity());
    }
}

void DisableOnWeak::Start() {
    if (Device::isWeakDevice()) GetEntity().SetActive(false);
}

}  // namespace game
