#pragma once
// Drawing for one world. It draws only once a window has given it an OpenGL context; without
// one (headless runs, tests) it does nothing and everything else still works.
#include <memory>
#include <string>

#include "engine/core/WorldSystem.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

class RenderSystem : public WorldSystem {
public:
    RenderSystem();
    ~RenderSystem() override;
    // With the world's context current: builds the renderer. False with the reason.
    bool AttachContext(std::string& error);
    void DetachContext();
    bool HasRenderer() const { return renderer_ != nullptr; }
    // Draws the frame now (also done at the end of every world step).
    void Render();
    const RenderStats* Stats() const { return renderer_ ? &renderer_->Stats() : nullptr; }
    SceneRenderer* Renderer() { return renderer_.get(); }
    void OnRender() override;

private:
    std::unique_ptr<SceneRenderer> renderer_;
};

}  // namespace engine
