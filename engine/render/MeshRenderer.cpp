/*
 * Keeps enabled mesh renderers in the active list.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/ActiveComponents.h"

namespace engine {

TR_REGISTER_COMPONENT(MeshRenderer)

void MeshRenderer::OnEnable() {
    ActiveComponents<MeshRenderer>::Add(this);
}

void MeshRenderer::OnDisable() {
    ActiveComponents<MeshRenderer>::Remove(this);
}

void MeshRenderer::SetMesh(std::shared_ptr<Mesh> m) {
    // Copied before the move below, which would leave m empty; a null mesh gets an empty name.
    std::string n = m ? m->name : std::string();
    mesh = AssetRef<Mesh>(std::move(m), n);
}

}  // namespace engine
