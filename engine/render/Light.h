#pragma once
// Light falling on lit materials. The first directional light is the sun; ambient light and the
// sky come from the scene's RenderSettings.
#include "engine/core/Component.h"
#include "engine/core/Enums.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"

namespace engine {

TR_ENUM(LightType, int, Directional = 0, Point)

class Light : public Component {
    TR_COMPONENT(Light, Component)
public:
    LightType type = LightType::Directional;
    Color color{1, 0.96f, 0.88f, 1};
    float intensity = 1;
    float range = 10;  // point lights

    static void Reflect(TypeBuilder<Light>& t) {
        t.Field("type", &Light::type)
            .Field("color", &Light::color)
            .Field("intensity", &Light::intensity)
            .Field("range", &Light::range);
    }
    // The sun of the current world: its first active directional light.
    static Light* Sun();

    void OnEnable() override;
    void OnDisable() override;
};

// The look of the scene's surroundings: the sky's colours (above and at the horizon), the
// ambient light from above and below, and distance fog.
class RenderSettings : public Component {
    TR_COMPONENT(RenderSettings, Component)
public:
    Color skyColor{0.33f, 0.56f, 0.86f, 1};
    Color horizonColor{0.78f, 0.87f, 0.95f, 1};
    Color groundColor{0.42f, 0.4f, 0.38f, 1};
    Color ambientSkyColor{0.52f, 0.58f, 0.68f, 1};
    Color ambientGroundColor{0.34f, 0.31f, 0.28f, 1};
    bool fog = false;
    Color fogColor{0.78f, 0.87f, 0.95f, 1};
    float fogStart = 60;
    float fogEnd = 300;

    static void Reflect(TypeBuilder<RenderSettings>& t) {
        t.Field("skyColor", &RenderSettings::skyColor)
            .Field("horizonColor", &RenderSettings::horizonColor)
            .Field("groundColor", &RenderSettings::groundColor)
            .Field("ambientSkyColor", &RenderSettings::ambientSkyColor)
            .Field("ambientGroundColor", &RenderSettings::ambientGroundColor)
            .Field("fog", &RenderSettings::fog)
            .Field("fogColor", &RenderSettings::fogColor)
            .Field("fogStart", &RenderSettings::fogStart)
            .Field("fogEnd", &RenderSettings::fogEnd);
    }
    // The current world's settings (the defaults when the scene has none).
    static const RenderSettings& Active();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
