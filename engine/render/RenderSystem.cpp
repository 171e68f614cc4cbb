/*
 * Owns one world's scene renderer, which exists only from a successful AttachContext until
 * DetachContext; OnRender draws through Render, which returns at once without it.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/World.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/platform/Screen.h"

namespace engine {

namespace {
// Last: everything of the frame has happened.
RegisterWorldSystem<RenderSystem> renderSystemRegistration(1000);
}  // namespace

RenderSystem::RenderSystem() = default;
RenderSystem::~RenderSystem() = default;

bool RenderSystem::AttachContext(std::string& error) {
    auto renderer = std::make_unique<SceneRenderer>();
    // Stored only after success, so a failed attempt leaves renderer_ as it was.
    if (!renderer->Initialise(error)) return false;
    renderer_ = std::move(renderer);
    if (auto* p = GetWorld().System<PlatformInfo>()) {
        const GLubyte* name = glGetString(GL_RENDERER);
        // glGetString returns null on failure; the device name then stays unchanged.
        if (name) p->graphicsDeviceName = reinterpret_cast<const char*>(name);
    }
    return true;
}

void RenderSystem::DetachContext() {
    renderer_.reset();
}

void RenderSystem::Render() {
    if (!renderer_) return;
    auto* screen = GetWorld().System<ScreenSystem>();
    // A world with no ScreenSystem is drawn at the default size.
    renderer_->RenderFrame(GetWorld(), screen ? screen->Width() : ScreenSystem::kDefaultWidth,
                           screen ? screen->Height() : ScreenSystem::kDefaultHeight);
}

void RenderSystem::OnRender() {
    Render();
}

}  // namespace engine
