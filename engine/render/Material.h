#pragma once
// How a surface looks: a colour, an optional texture (tiled and offset), how it blends (opaque,
// see-through, glowing additive, or cut out by alpha), whether light falls on it, and a little
// shine. Shared by name from content/materials/NAME.json; renderers copy one before changing it.
#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Enums.h"
#include "engine/json/Json.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/render/Texture.h"

namespace engine {

TR_ENUM(BlendMode, int, Opaque = 0, Transparent, Additive, Cutout)

class Material {
public:
    std::string name;
    Color color = Color::White();
    AssetRef<Texture> texture;
    Vec2 tiling{1, 1};
    Vec2 offset;
    BlendMode blend = BlendMode::Opaque;
    bool unlit = false;
    bool doubleSided = false;
    float smoothness = 0.15f;  // strength of the sun's highlight
    Color emission = Color::Black();

    bool IsTransparent() const {
        return blend == BlendMode::Transparent || blend == BlendMode::Additive;
    }
    void SetTexture(std::shared_ptr<Texture> t) { texture = AssetRef<Texture>(std::move(t)); }
    std::shared_ptr<Material> Clone() const;

    // content/materials/NAME.json: {"color", "texture", "tiling", "offset", "blend", "unlit",
    // "doubleSided", "smoothness", "emission"}.
    static std::shared_ptr<Material> Find(const std::string& name);
    // Plain white, lit.
    static std::shared_ptr<Material> Default();
    static std::shared_ptr<Material> FromJson(const std::string& name, const JsonValue& json,
                                              std::string& error);
};

}  // namespace engine
