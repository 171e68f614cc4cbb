/*
 * Keeps enabled lights and scene settings in per-type active lists, which the static lookups
 * search within the current world. With no current world or no match, the sun is null while the
 * settings fall back to defaults.
 */
#include "engine/render/Light.h"

#include "engine/core/ActiveComponents.h"
#include "engine/core/World.h"

namespace engine {

TR_REGISTER_COMPONENT(Light)
TR_REGISTER_COMPONENT(RenderSettings)

void Light::OnEnable() {
    ActiveComponents<Light>::Add(this);
}

void Light::OnDisable() {
    ActiveComponents<Light>::Remove(this);
}

void RenderSettings::OnEnable() {
    ActiveComponents<RenderSettings>::Add(this);
}

void RenderSettings::OnDisable() {
    ActiveComponents<RenderSettings>::Remove(this);
}

Light* Light::Sun() {
    World* w = World::Current();
    if (!w) return nullptr;
    return ActiveComponents<Light>::Find(*w,
                                         [](Light& l) { return l.type == LightType::Directional; });
}

const RenderSettings& RenderSettings::Active() {
    // Built once and kept for the program's life, so the returned reference outlives the call.
    static const RenderSettings defaults;
    World* w = World::Current();
    if (!w) return defaults;
    RenderSettings* active =
        ActiveComponents<RenderSettings>::Find(*w, [](RenderSettings&) { return true; });
    return active ? *active : defaults;
}

}  // namespace engine
