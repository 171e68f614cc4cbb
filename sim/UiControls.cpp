/*
 * Finds what can be pressed and read on a client's screen-space canvases, and queues touches for
 * it. ScreenCanvases gives the root canvases in sorting order and Walk goes through their active
 * entities; both PressableControls and TakeUiSnapshot are built on these two. The control list is
 * computed afresh on each call, and FindPressable and DescribeControls work on that list alone,
 * without looking at the world again.
 */
#include "sim/UiControls.h"

#include <algorithm>

#include "engine/core/ActiveComponents.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace game {

namespace {

// A Selectable settles the matter alone: if it is disabled or not interactable, the entity takes
// no presses even when another component on it handles pointers. Only entities without a
// Selectable are searched for an active pointer-down or click handler.
bool TakesPresses(engine::Entity& e) {
    if (auto* selectable = e.GetComponent<engine::Selectable>())
        return selectable->IsActiveAndEnabled() && selectable->interactable &&
               engine::CanvasGroup::InteractableAt(e);
    for (engine::Component* c : e.GetComponents<engine::Component>())
        if (c->IsActiveAndEnabled() && (dynamic_cast<engine::IPointerDownHandler*>(c) ||
                                        dynamic_cast<engine::IPointerClickHandler*>(c)))
            return true;
    return false;
}

// Climbs from the hit entity to the root of its hierarchy. The control itself counts, and so does
// anything nested in it at whatever depth.
bool IsWithin(const engine::Entity& hit, const engine::Entity& control) {
    for (const engine::Transform* t = &hit.GetTransform(); t; t = t->Parent())
        if (&t->GetEntity() == &control) return true;
    return false;
}

// The entity's own active Text wins, even when it is empty. Otherwise the first active Text among
// the direct children is taken; text nested deeper is not found.
std::string ShownText(engine::Entity& e) {
    if (auto* own = e.GetComponent<engine::Text>(); own && own->IsActiveAndEnabled())
        return own->GetText();
    for (engine::Transform* child : e.GetTransform().Children()) {
        engine::Entity& c = child->GetEntity();
        if (!c.ActiveInHierarchy()) continue;
        if (auto* text = c.GetComponent<engine::Text>(); text && text->IsActiveAndEnabled())
            return text->GetText();
    }
    return {};
}

// Visits parents before their children and leaves out an inactive entity with all that is below
// it. The starting transform is not visited itself, so its direct children have depth 0 and paths
// begin with their names, not the canvas's.
template <class F>
void Walk(engine::Transform& t, const std::string& path, int depth, F&& visit) {
    for (engine::Transform* child : t.Children()) {
        engine::Entity& e = child->GetEntity();
        if (!e.ActiveInHierarchy()) continue;
        std::string childPath = path.empty() ? e.name : path + "/" + e.name;
        visit(e, childPath, depth);
        Walk(*child, childPath, depth + 1, visit);
    }
}

std::vector<engine::Canvas*> ScreenCanvases(engine::World& world) {
    std::vector<engine::Canvas*> out;
    engine::ActiveComponents<engine::Canvas>::ForEach(world, [&](engine::Canvas& c) {
        if (c.IsRootCanvas() && c.IsScreenSpace()) out.push_back(&c);
    });
    // Lower orders come first. The sort is stable, so canvases with equal orders keep the sequence
    // in which they were found.
    std::stable_sort(out.begin(), out.end(), [](const engine::Canvas* a, const engine::Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

// One visible graphic anywhere in the active subtree is enough, so a plain container counts
// through its children. A graphic with zero alpha, of its own or from its canvas groups, does not
// count.
bool DrawsSomething(engine::Entity& e) {
    auto* graphic = e.GetComponent<engine::Graphic>();
    if (graphic && graphic->IsActiveAndEnabled() && graphic->color.a > 0 &&
        engine::CanvasGroup::AlphaAt(e) > 0)
        return true;
    for (engine::Transform* child : e.GetTransform().Children())
        if (child->GetEntity().ActiveInHierarchy() && DrawsSomething(child->GetEntity()))
            return true;
    return false;
}

}  // namespace

std::vector<UiControlInfo> PressableControls(engine::World& world) {
    std::vector<UiControlInfo> out;
    engine::UiSystem* ui = world.System<engine::UiSystem>();
    if (!ui) return out;
    // Must come before rectangles are read and the raycast is made, since both depend on where the
    // layout puts things.
    ui->RefreshLayout();
    engine::Rect screen{0, 0, static_cast<float>(engine::Screen::Width()),
                        static_cast<float>(engine::Screen::Height())};
    for (engine::Canvas* canvas : ScreenCanvases(world)) {
        Walk(canvas->GetTransform(), "", 0, [&](engine::Entity& e, const std::string&, int) {
            auto* rect = e.GetComponent<engine::RectTransform>();
            if (!rect || !TakesPresses(e)) return;
            engine::Vec2 centre = rect->ScreenRect().Center();
            if (!screen.Contains(centre)) return;
            // Covered controls cannot be pressed: the front-most graphic there must be its own.
            engine::Graphic* front = ui->Raycast(centre);
            // The front graphic is often a child, such as the label on a button, hence the climb
            // in IsWithin. Only the centre is tested: a control covered there is left out even if
            // its edges show.
            if (!front || !IsWithin(front->GetEntity(), e)) return;
            out.push_back({e.name, ShownText(e), centre, &e});
        });
    }
    return out;
}

// Names are tried over the whole list before any text. With a control "A" showing "Shoot" followed
// by one named "Shoot", a search for "Shoot" gives the second. Among equals the first in the list
// wins. The result points into `controls` and is valid only as long as that vector is unchanged.
const UiControlInfo* FindPressable(const std::vector<UiControlInfo>& controls,
                                   const std::string& name) {
    for (const UiControlInfo& c : controls)
        if (c.name == name) return &c;
    for (const UiControlInfo& c : controls)
        if (!c.text.empty() && c.text == name) return &c;
    return nullptr;
}

std::string DescribeControls(const std::vector<UiControlInfo>& controls) {
    if (controls.empty()) return "nothing";
    std::string out;
    for (const UiControlInfo& c : controls) {
        if (!out.empty()) out += ", ";
        out += c.name;
        if (!c.text.empty() && c.text != c.name) out += " (" + c.text + ")";
    }
    return out;
}

UiSnapshot TakeUiSnapshot(engine::World& world) {
    UiSnapshot snapshot;
    for (engine::Canvas* canvas : ScreenCanvases(world)) {
        Walk(canvas->GetTransform(), "", 0,
             [&](engine::Entity& e, const std::string& path, int depth) {
                 // Panels are the window's first two levels: "MainUI", "MainUI/MatchClock", ...
                 // A window whose content is hidden or faded out stays active: it counts only
                 // while something of it is drawn.
                 if (depth <= 1 && DrawsSomething(e)) snapshot.visible.push_back(path);
                 // Unlike panels, texts are gathered at every depth.
                 auto* text = e.GetComponent<engine::Text>();
                 if (text && text->IsActiveAndEnabled() && !text->GetText().empty() &&
                     text->color.a > 0 && engine::CanvasGroup::AlphaAt(e) > 0)
                     snapshot.texts.push_back(text->GetText());
             });
    }
    return snapshot;
}

// Only y is flipped: on a screen 720 high, a script's y of 100 becomes 620.
engine::Vec2 FromScriptPoint(engine::Vec2 p) {
    return {p.x, static_cast<float>(engine::Screen::Height()) - p.y};
}

// Without an input system the touch is dropped silently.
void SendTouch(engine::World& world, int finger, engine::TouchPhase phase, engine::Vec2 at) {
    if (engine::InputSystem* input = world.System<engine::InputSystem>())
        input->QueueTouch(finger, phase, at);
}

}  // namespace game
