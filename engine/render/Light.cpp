#include "engine/render/Light.h"

#include "engine/core/World.h"

namespace engine {

TR_REGISTER_COMPONENT(Light)
TR_REGISTER_COMPONENT(RenderSettings)

Light* Light::Sun() {
    World* w = World::Current();
    if (!w) return nullptr;
    for (Light* l : w->FindObjectsOfType<Light>())
        if (l->IsEnabled() && l->type == LightType::Directional) return l;
    return nullptr;
}

const RenderSettings& RenderSettings::Active() {
    static const RenderSettings defaults;
    World* w = World::Current();
    if (!w) return defaults;
    for (RenderSettings* s : w->FindObjectsOfType<RenderSettings>())
        if (s->IsEnabled()) return *s;
    return defaults;
}

}  // namespace engine
