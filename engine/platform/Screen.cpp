/*
 * Holds the screen size and mode of one world and tells listeners when the size changes. The
 * static calls use the current world's object and fall back to defaults when there is none.
 */
#include "engine/platform/Screen.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

namespace {
RegisterWorldSystem<ScreenSystem> screenSystemRegistration(10);
}

void ScreenSystem::SetSize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Compared after clamping, so resized fires only for a real change.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    // Invoked last, so listeners that read Width or Height see the new size.
    resized.Invoke(width_, height_);
}

void ScreenSystem::SetFullScreen(bool fullScreen) {
    // With a request handler set, the flag is left to NoteFullScreen.
    if (fullScreenRequest)
        fullScreenRequest(fullScreen);
    else
        fullScreen_ = fullScreen;
}

ScreenSystem* Screen::Get() {
    World* w = World::Current();
    return w ? w->System<ScreenSystem>() : nullptr;
}
int Screen::Width() {
    auto* s = Get();
    return s ? s->Width() : ScreenSystem::kDefaultWidth;
}
int Screen::Height() {
    auto* s = Get();
    return s ? s->Height() : ScreenSystem::kDefaultHeight;
}
float Screen::Dpi() {
    auto* s = Get();
    return s ? s->Dpi() : 96.0f;
}
bool Screen::FullScreen() {
    auto* s = Get();
    return s && s->FullScreen();
}
void Screen::SetFullScreen(bool fullScreen) {
    if (auto* s = Get()) s->SetFullScreen(fullScreen);
}

}  // namespace engine
