/*
 * Works out what the groups at and above an entity impose on it, walking up the parents afresh on
 * each call. Disabled groups are skipped.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Entity.h"

namespace engine {

TR_REGISTER_COMPONENT(CanvasGroup)

float CanvasGroup::AlphaAt(const Entity& entity) {
    // Without any group the result stays 1; two nested groups at 0.5 give 0.25.
    float a = 1;
    for (const Transform* t = &entity.GetTransform(); t; t = t->Parent())
        for (auto* g : t->GetEntity().GetComponents<CanvasGroup>())
            if (g->IsEnabled()) a *= g->alpha;
    return a;
}

bool CanvasGroup::InteractableAt(const Entity& entity) {
    // One refusing group is enough; a group lower down cannot permit it again.
    for (const Transform* t = &entity.GetTransform(); t; t = t->Parent())
        for (auto* g : t->GetEntity().GetComponents<CanvasGroup>())
            if (g->IsEnabled() && !g->interactable) return false;
    return true;
}

bool CanvasGroup::BlocksRaycastsAt(const Entity& entity) {
    for (const Transform* t = &entity.GetTransform(); t; t = t->Parent())
        for (auto* g : t->GetEntity().GetComponents<CanvasGroup>())
            if (g->IsEnabled() && !g->blocksRaycasts) return false;
    return true;
}

}  // namespace engine
