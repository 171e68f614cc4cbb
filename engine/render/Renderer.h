#pragma once
// Base of everything drawn in the 3D view from materials: mesh renderers and line renderers.
// A disabled renderer, or one on an inactive object, is not drawn.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"

namespace engine {

class Renderer : public Component {
    TR_COMPONENT(Renderer, Component)
public:
    std::vector<AssetRef<Material>> materials;
    bool castShadows = true;
    bool receiveShadows = true;

    static void Reflect(TypeBuilder<Renderer>& t) {
        t.Field("materials", &Renderer::materials)
            .Field("castShadows", &Renderer::castShadows)
            .Field("receiveShadows", &Renderer::receiveShadows);
    }

    // The material shared with every renderer that names it (none: the default).
    Material* SharedMaterial(int index = 0) const;
    // This renderer's own copy, made on first use, so changing it touches nobody else.
    Material* GetMaterial(int index = 0);
    void SetMaterial(std::shared_ptr<Material> material, int index = 0);
    void SetMaterials(std::vector<std::shared_ptr<Material>> list);
    int MaterialCount() const { return static_cast<int>(materials.size()); }
    // Gives this renderer its own texture on every material (a skin, a downloaded picture).
    void SetTexture(std::shared_ptr<Texture> texture);
    void SetColor(Color color);

    bool IsVisible() const { return IsActiveAndEnabled(); }

private:
    std::vector<bool> owned_;
};

}  // namespace engine
