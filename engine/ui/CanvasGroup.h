#pragma once
// Fades, disables or lets pointers through a whole panel at once: its alpha multiplies every
// control below it, and its flags apply to all of them.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class CanvasGroup : public Component {
    TR_COMPONENT(CanvasGroup, Component)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    static void Reflect(TypeBuilder<CanvasGroup>& t) {
        t.Field("alpha", &CanvasGroup::alpha)
            .Field("interactable", &CanvasGroup::interactable)
            .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    }

    // The product of the alphas of the groups at and above `entity`.
    static float AlphaAt(const Entity& entity);
    static bool InteractableAt(const Entity& entity);
    static bool BlocksRaycastsAt(const Entity& entity);
};

}  // namespace engine
