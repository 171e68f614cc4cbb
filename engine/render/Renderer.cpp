/*
 * Keeps a renderer's material slots and decides when a slot gets its own copy. SharedMaterial
 * reads a slot without changing it, while GetMaterial clones it once and marks that in owned_,
 * which runs parallel to materials. SetMaterial and SetMaterials clear the mark, so the next
 * GetMaterial clones again; SetTexture and SetColor edit through GetMaterial.
 */
#include "engine/render/Renderer.h"

namespace engine {

TR_REGISTER_COMPONENT(Renderer)

Material* Renderer::SharedMaterial(int index) const {
    if (index < 0 || index >= static_cast<int>(materials.size())) return Material::Default().get();
    Material* m = materials[static_cast<size_t>(index)].Get();
    return m ? m : Material::Default().get();
}

Material* Renderer::GetMaterial(int index) {
    if (index < 0) return nullptr;
    if (materials.size() <= static_cast<size_t>(index))
        materials.resize(static_cast<size_t>(index) + 1);
    if (owned_.size() < materials.size()) owned_.resize(materials.size(), false);
    auto& slot = materials[static_cast<size_t>(index)];
    // An empty slot is cloned from the default. The mark stops later calls from cloning again,
    // which would leave earlier callers editing a discarded copy.
    if (!owned_[static_cast<size_t>(index)]) {
        Material* shared = slot.Get();
        auto copy = (shared ? *shared : *Material::Default()).Clone();
        slot = AssetRef<Material>(copy, copy->name);
        owned_[static_cast<size_t>(index)] = true;
    }
    return slot.Get();
}

void Renderer::SetMaterial(std::shared_ptr<Material> material, int index) {
    if (index < 0) return;
    if (materials.size() <= static_cast<size_t>(index))
        materials.resize(static_cast<size_t>(index) + 1);
    if (owned_.size() < materials.size()) owned_.resize(materials.size(), false);
    std::string n = material ? material->name : std::string();
    materials[static_cast<size_t>(index)] = AssetRef<Material>(std::move(material), n);
    owned_[static_cast<size_t>(index)] = false;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> list) {
    materials.clear();
    owned_.assign(list.size(), false);
    for (auto& m : list) {
        std::string n = m ? m->name : std::string();
        materials.emplace_back(std::move(m), n);
    }
}

void Renderer::SetTexture(std::shared_ptr<Texture> texture) {
    // At least one slot, so a renderer with no materials gets a copy of the default to carry the
    // texture.
    int count = std::max(1, MaterialCount());
    for (int i = 0; i < count; ++i) GetMaterial(i)->SetTexture(texture);
}

void Renderer::SetColor(Color color) {
    int count = std::max(1, MaterialCount());
    for (int i = 0; i < count; ++i) GetMaterial(i)->color = color;
}

}  // namespace engine
