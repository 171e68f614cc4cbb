/*
 * Operates the interface from code as a player would: it finds an object by name or path, checks
 * that a raycast at its centre reaches it, then queues input and steps the world to have it
 * handled. Type builds on Click, and Click on IsReachable, so a covered or absent field fails
 * before input is queued.
 */
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Entity* UiDriver::Find(std::string_view nameOrPath) {
    World::Scope scope(world_);
    return world_.Find(nameOrPath);
}

void UiDriver::Step(int frames) {
    for (int i = 0; i < frames; ++i) world_.Step(dt_);
}

std::optional<Vec2> UiDriver::CentreOf(std::string_view nameOrPath) {
    World::Scope scope(world_);
    Entity* e = Find(nameOrPath);
    if (!e) return std::nullopt;
    auto* rect = e->GetComponent<RectTransform>();
    if (!rect) return std::nullopt;
    // Brings rectangles up to date with changes made since the last frame.
    world_.System<UiSystem>()->RefreshLayout();
    return rect->ScreenRect().Center();
}

// Tests the centre point alone: an object covered there counts as unreachable even if its edges
// are free.
bool UiDriver::IsReachable(std::string_view nameOrPath) {
    World::Scope scope(world_);
    Entity* e = Find(nameOrPath);
    auto centre = CentreOf(nameOrPath);
    if (!e || !centre) return false;
    Graphic* hit = world_.System<UiSystem>()->Raycast(*centre);
    if (!hit) return false;
    // The object itself, or a part of it (its label), takes the click.
    for (Transform* t = &hit->GetTransform(); t; t = t->Parent())
        if (&t->GetEntity() == e) return true;
    return false;
}

bool UiDriver::ClickAt(Vec2 point) {
    auto* input = world_.System<InputSystem>();
    input->QueueMouseMove(point);
    // Press and release get a frame each, so the interface sees the button go down, then up.
    input->QueueMouseButton(0, true);
    Step();
    input->QueueMouseButton(0, false);
    Step();
    return true;
}

bool UiDriver::Click(std::string_view nameOrPath) {
    if (!IsReachable(nameOrPath)) return false;
    return ClickAt(*CentreOf(nameOrPath));
}

bool UiDriver::Type(std::string_view fieldName, std::string_view text, bool submit) {
    if (!Click(fieldName)) return false;
    auto* input = world_.System<InputSystem>();
    input->QueueText(std::string(text));
    Step();
    if (submit) {
        // The key is released in a later frame, so it isn't left held for the next call.
        input->QueueKey(KeyCode::Return, true);
        Step();
        input->QueueKey(KeyCode::Return, false);
        Step();
    }
    return true;
}

// An absent object and one without a Text both read as an empty string.
std::string UiDriver::ReadText(std::string_view nameOrPath) {
    World::Scope scope(world_);
    Entity* e = Find(nameOrPath);
    if (!e) return {};
    if (auto* t = e->GetComponentInChildren<Text>()) return t->VisibleText();
    return {};
}

}  // namespace engine
