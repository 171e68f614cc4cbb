#pragma once
// Draws a mesh with the renderer's materials (one per mesh; extra materials draw it again).
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
    TR_COMPONENT(MeshRenderer, Renderer)
public:
    AssetRef<Mesh> mesh;

    static void Reflect(TypeBuilder<MeshRenderer>& t) { t.Field("mesh", &MeshRenderer::mesh); }
    void SetMesh(std::shared_ptr<Mesh> m);
    void SetMesh(const std::string& name) { mesh = AssetRef<Mesh>(name); }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
