/*
 * Runs the interface of a world: keeps canvases laid out, turns touches and the mouse into events
 * for controls, and builds the meshes to draw. Each input poll refreshes the layout first, then
 * processes the pointers, then the selected control and the on-screen keyboard. Hit testing and
 * drawing share one tree walk, so what is painted last is hit first. The state of each pointer is
 * kept between polls under its id, which is how presses, drags and clicks are recognised.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/ActiveComponents.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/OnScreenKeyboard.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {
// After input (100), before everything that reads what the interface did this frame.
RegisterWorldSystem<UiSystem> uiSystemRegistration(110);

// Handler interfaces are found by a cast across from the component. The matches are listed before
// anything is called, so handlers do not run while the component list is being walked.
template <class I>
std::vector<I*> HandlersOn(Entity& e) {
    std::vector<I*> out;
    for (const auto& c : e.Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<I*>(c.get())) out.push_back(h);
    }
    return out;
}

// The nearest object at or above `start` with a handler of role I.
template <class I>
Entity* HandlerOf(Entity* start) {
    for (Entity* e = start; e;
         e = e->GetTransform().Parent() ? &e->GetTransform().Parent()->GetEntity() : nullptr)
        if (!HandlersOn<I>(*e).empty()) return e;
    return nullptr;
}

// Sends to the nearest handler at or above `start`; returns the object that took it.
template <class I, class F>
Entity* SendUp(Entity* start, F&& call) {
    // Every active handler of that role on the one object found gets the call; objects further up
    // get nothing.
    Entity* target = HandlerOf<I>(start);
    if (target)
        for (I* h : HandlersOn<I>(*target)) call(*h);
    return target;
}

// Unlike SendUp this does not climb, and a null target is simply ignored, so callers can pass a
// reference that has become empty.
template <class I, class F>
void SendTo(Entity* target, F&& call) {
    if (!target) return;
    for (I* h : HandlersOn<I>(*target)) call(*h);
}

// False when either argument is null. Hover relies on this: with nothing on the other side, its
// climb goes on to the root.
bool IsAncestorOrSelf(const Entity* ancestor, const Entity* e) {
    for (const Transform* t = e ? &e->GetTransform() : nullptr; t; t = t->Parent())
        if (&t->GetEntity() == ancestor) return true;
    return false;
}
}  // namespace

std::vector<Canvas*> UiSystem::RootCanvases(bool screenOnly) {
    std::vector<Canvas*> roots;
    ActiveComponents<Canvas>::ForEach(GetWorld(), [&](Canvas& c) {
        if (c.IsRootCanvas() && (!screenOnly || c.IsScreenSpace())) roots.push_back(&c);
    });
    // Lowest order first, so higher canvases are painted later and hit earlier. The stable sort
    // keeps canvases of equal order in the sequence they were visited.
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

void UiSystem::RefreshLayout() {
    World::Scope scope(GetWorld());
    for (Canvas* canvas : RootCanvases(false)) {
        auto* rect = canvas->GetComponent<RectTransform>();
        if (!rect) continue;
        // The screen's size, which marks the tree when it changed.
        rect->SyncSelf();
        if (!canvas->LayoutDirty()) {
            // Only the containers and fitters, whose texts and children may have changed; a
            // size they change marks the tree for the whole pass below.
            std::vector<RectTransform*> laidOut;
            // Containers remembered from the last full pass may be gone by now, so each reference
            // is resolved first.
            for (const Ref<RectTransform>& r : canvas->LaidOut())
                if (RectTransform* alive = r.Get()) laidOut.push_back(alive);
            UiLayout::Rerun(laidOut);
            // Asked a second time because the rerun itself can mark the canvas.
            if (!canvas->LayoutDirty()) {
                ++layoutsSkipped_;
                continue;
            }
        }
        ++layoutsRebuilt_;
        // Rectangles and Transforms must agree before the layout measures them, and again after it
        // has moved them. The containers collected in between are stored for the cheaper rerun
        // next time.
        rect->SyncTree();
        std::vector<RectTransform*> laidOut;
        UiLayout::Rebuild(*rect, &laidOut);
        rect->SyncTree();
        canvas->LayoutDone(std::vector<Ref<RectTransform>>(laidOut.begin(), laidOut.end()));
    }
}

// Visits an object's graphics, then its children in order, so items come out in painting order.
// Clip, blocking and alpha are passed by value: they reach everything below an object but not its
// siblings. Without a mesh the walk only collects items.
void UiSystem::Walk(Entity& e, std::optional<Rect> clip, bool blocks, std::vector<Item>& items,
                    UiMesh* mesh, float alpha) {
    if (!e.ActiveInHierarchy()) return;
    for (auto* group : e.GetComponents<CanvasGroup>()) {
        if (!group->IsEnabled()) continue;
        // Nested groups multiply, so 0.5 inside 0.5 draws at 0.25. Blocking that is switched off
        // by one group cannot be switched on again further down.
        alpha *= group->alpha;
        blocks = blocks && group->blocksRaycasts;
    }
    auto* rect = e.GetComponent<RectTransform>();
    if (rect)
        if (auto* mask = e.GetComponent<RectMask>(); mask && mask->IsEnabled()) {
            // Nested masks narrow each other. The clip is set before the graphics are visited, so
            // the object's own graphics are clipped as well.
            Rect own = rect->ScreenRect();
            clip = clip ? clip->Intersect(own) : own;
        }
    for (auto* g : e.GetComponents<Graphic>()) {
        if (!g->IsEnabled()) continue;
        items.push_back({g, clip, blocks});
        if (mesh && rect) {
            // Set anew for each graphic, because the mesh keeps whatever the previous one left.
            mesh->SetMatrix(e.GetTransform().LocalToWorldMatrix());
            mesh->SetClip(clip);
            mesh->SetAlpha(alpha);
            g->Populate(*mesh);
        }
    }
    for (Transform* child : e.GetTransform().Children())
        Walk(child->GetEntity(), clip, blocks, items, mesh, alpha);
    if (mesh)
        for (const auto& c : e.Components())
            if (auto* post = dynamic_cast<IUiPostDraw*>(c.get()); post && c->IsActiveAndEnabled()) {
                // This runs after the children, so it paints over them; they may have changed clip
                // and alpha, which are therefore restored.
                mesh->SetClip(clip);
                mesh->SetAlpha(alpha);
                post->PostDraw(*mesh);
            }
}

// Screen canvases only, so world canvases take no part in pointer hits.
void UiSystem::CollectItems(std::vector<Item>& items) {
    for (Canvas* canvas : RootCanvases(true))
        Walk(canvas->GetEntity(), std::nullopt, true, items, nullptr, 1);
}

// Topmost graphic first, by reading the painting order backwards. A graphic counts if it is a
// raycast target, no group above turns blocking off, and the point is inside both its clip and its
// rectangle. Alpha plays no part.
std::vector<Graphic*> UiSystem::RaycastAll(Vec2 point) {
    World::Scope scope(GetWorld());
    std::vector<Item> items;
    CollectItems(items);
    std::vector<Graphic*> hits;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->graphic->raycastTarget || !it->blocks) continue;
        if (it->clip && !it->clip->Contains(point)) continue;
        RectTransform* rect = it->graphic->GetRectTransform();
        if (rect && rect->ContainsScreenPoint(point)) hits.push_back(it->graphic);
    }
    return hits;
}

Graphic* UiSystem::Raycast(Vec2 point) {
    auto hits = RaycastAll(point);
    return hits.empty() ? nullptr : hits.front();
}

// Answers from the state the last poll left; an id that has not been seen gives false.
bool UiSystem::IsPointerOverUi(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.data.pointerEnter.Get() != nullptr;
}

void UiSystem::SetSelected(Component* component) {
    Component* previous = selected_.Get();
    if (previous == component) return;
    // The new selection is stored before the old one is told, so an OnDeselect that clears or
    // queries the selection does not start the notice again.
    selected_.Reset(component);
    if (previous)
        if (auto* d = dynamic_cast<IDeselectHandler*>(previous)) d->OnDeselect();
}

void UiSystem::Hover(Pointer& p, Entity* hit) {
    Entity* previous = p.data.pointerEnter.Get();
    // Moving between two children of one panel exits the first and enters the second, while the
    // panel hears nothing. Moving from a child to its parent only exits the child.
    if (previous == hit) return;
    // Exit what the pointer left, from the old object up to the first shared ancestor.
    for (Entity* e = previous; e && !IsAncestorOrSelf(e, hit);
         e = e->GetTransform().Parent() ? &e->GetTransform().Parent()->GetEntity() : nullptr)
        SendTo<IPointerExitHandler>(e, [&](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
    p.data.pointerEnter = hit;
    for (Entity* e = hit; e && !IsAncestorOrSelf(e, previous);
         e = e->GetTransform().Parent() ? &e->GetTransform().Parent()->GetEntity() : nullptr)
        SendTo<IPointerEnterHandler>(e, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p.data); });
}

// Handles one pointer for one poll in a fixed order: hover, press, drag, release, scroll. Press
// and release may arrive together and still make a click.
void UiSystem::ProcessPointer(int id, Vec2 position, bool pressed, bool released, bool held,
                              bool hovers, Vec2 scroll) {
    Pointer& p = pointers_[id];
    PointerEventData& d = p.data;
    d.pointerId = id;
    // A pointer seen for the first time has no earlier position, so its movement is zero instead
    // of a jump from the origin.
    d.delta = p.known ? position - d.position : Vec2{};
    d.position = position;
    p.known = true;
    // One hit test serves all the steps below, even if a handler moves or hides something in
    // between.
    Graphic* graphic = Raycast(position);
    Entity* hit = graphic ? &graphic->GetEntity() : nullptr;
    if (hovers || held || pressed) Hover(p, hit);

    if (pressed) {
        d.pressPosition = position;
        d.eligibleForClick = true;
        d.dragging = false;
        d.used = false;
        d.delta = {};
        d.rawPointerPress = hit;
        // Pressing anything but the control being edited ends the editing.
        if (Component* sel = selected_.Get(); sel && !IsAncestorOrSelf(&sel->GetEntity(), hit))
            SetSelected(nullptr);
        Entity* press =
            SendUp<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
        // A control that only handles clicks has no pointer-down handler, yet must be remembered
        // as pressed for the release to find it.
        if (!press) press = HandlerOf<IPointerClickHandler>(hit);
        double now = GetWorld().GetTime().unscaledTime;
        d.clickCount = (press && press == d.pointerPress.Get() && now - d.clickTime < 0.3)
                           ? d.clickCount + 1
                           : 1;
        d.clickTime = now;
        d.pointerPress = press;
        // Often a different object from the pressed one: for a button inside a scrolled list, the
        // button takes the press and the list the drag.
        Entity* drag = HandlerOf<IDragHandler>(hit);
        d.pointerDrag = drag;
        SendTo<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
    }

    if (held && !pressed) {
        Entity* drag = d.pointerDrag.Get();
        // Measured from where the press began, not from the last poll, so slow movement adds up.
        // With a threshold of 10, an offset of (6, 8) has length 10 and starts the drag.
        if (drag && !d.dragging && (position - d.pressPosition).Magnitude() >= dragThreshold) {
            SendTo<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
            d.dragging = true;
            // A drag that another control takes (a list scrolled from one of its buttons)
            // releases the press without a click.
            if (Entity* press = d.pointerPress.Get(); press && press != drag) {
                SendTo<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
                d.eligibleForClick = false;
                // Forgetting the press here keeps the release below from sending a second
                // OnPointerUp.
                d.pointerPress.Reset();
            }
        }
        // OnDrag can follow OnBeginDrag in the same poll; a pointer held still sends none.
        if (d.dragging && d.delta != Vec2{})
            SendTo<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
    }

    if (released) {
        Entity* press = d.pointerPress.Get();
        // The release goes to the control that took the press, wherever the pointer is now.
        SendTo<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        // The nearest click handler under the pointer must be the pressed object. Releasing on a
        // button's icon resolves to the button and clicks it; sliding off before release does not.
        if (press && d.eligibleForClick && HandlerOf<IPointerClickHandler>(hit) == press)
            SendTo<IPointerClickHandler>(press,
                                         [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
        // The dragging flag is cleared only after this, so the up and click handlers can still see
        // that a drag was under way.
        if (Entity* drag = d.pointerDrag.Get(); drag && d.dragging)
            SendTo<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
        d.pointerPress.Reset();
        d.pointerDrag.Reset();
        d.dragging = false;
        d.eligibleForClick = false;
        // A lifted finger is over nothing any more.
        if (!hovers) Hover(p, nullptr);
    }

    if (scroll != Vec2{}) {
        d.scrollDelta = scroll;
        SendUp<IScrollHandler>(hit, [&](IScrollHandler& h) { h.OnScroll(d); });
        // The scroll amount is set only while the scroll handlers run, so later events do not
        // carry a stale one.
        d.scrollDelta = {};
    }
}

void UiSystem::UpdateKeyboard() {
    auto kb = keyboard;
    if (!kb) return;
    // A closed keyboard is let go on the poll after it closed.
    if (!kb->active) {
        keyboard.reset();
        return;
    }
    if (selected_.Get()) return;  // a text field takes the typing
    InputSystem* input = GetWorld().System<InputSystem>();
    if (!input) return;
    // Edited as code points, so Backspace removes a whole character even when it takes several
    // UTF-8 bytes.
    std::u32string chars = Utf8::Decode(kb->text);
    for (KeyCode key : input->KeysDownThisFrame()) {
        if (key == KeyCode::Backspace && !chars.empty()) chars.pop_back();
        if (key == KeyCode::Return || key == KeyCode::KeypadEnter) {
            kb->done = true;
            kb->active = false;
        }
        if (key == KeyCode::Escape) {
            kb->wasCanceled = true;
            kb->active = false;
        }
    }
    // Typed characters are dropped if a key above closed the keyboard, but earlier Backspaces are
    // still written back.
    if (kb->active)
        for (char32_t c : Utf8::Decode(input->InputString())) {
            // A limit of zero or less means no limit. With a limit of 5 and 4 characters present,
            // typing two adds only the first.
            if (kb->characterLimit > 0 && static_cast<int>(chars.size()) >= kb->characterLimit)
                break;
            // Control characters are kept out of the text; the keys that matter were handled
            // above.
            if (c >= 0x20 && c != 0x7f) chars.push_back(c);
        }
    kb->text = Utf8::Encode(chars);
}

void UiSystem::OnInputPoll() {
    overlay_.clear();  // labels of the last frame have been drawn
    // Must precede the pointers, so that hits are tested against current rectangles.
    RefreshLayout();
    InputSystem* input = GetWorld().System<InputSystem>();
    if (!input) return;
    std::vector<int> seen;
    for (const Touch& t : input->RealTouches()) {
        bool began = t.phase == TouchPhase::Began;
        bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // A touch is exactly one of pressed, released or held, and it does not hover, so lifting
        // it also ends its enter state.
        ProcessPointer(t.fingerId, t.position, began, ended, !began && !ended, false, {});
        seen.push_back(t.fingerId);
    }
    // The mouse uses id -1, apart from finger ids, and the clean-up below leaves negative ids
    // alone.
    if (input->mousePresent)
        ProcessPointer(-1, input->MousePosition(), input->GetMouseButtonDown(0),
                       input->GetMouseButtonUp(0), input->GetMouseButton(0), true,
                       input->MouseScrollDelta());
    // Fingers that are gone no longer count as over anything.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (it->first >= 0 && std::find(seen.begin(), seen.end(), it->first) == seen.end())
            it = pointers_.erase(it);
        else
            ++it;
    }
    // Comes after the pointers, so a control selected by this poll's press is updated at once and
    // one that was disabled is dropped.
    if (Component* sel = selected_.Get()) {
        if (!sel->IsActiveAndEnabled())
            SetSelected(nullptr);
        else if (auto* u = dynamic_cast<IUpdateSelectedHandler*>(sel))
            u->OnUpdateSelected();
    }
    // Last, because it gives way to whatever is selected by now.
    UpdateKeyboard();
}

void UiSystem::OnEndOfFrame() {
    // Picks up what changed since the layout pass at input time.
    RefreshLayout();
}

// Forgets pointers and selection without sending exit or deselect events.
void UiSystem::OnSceneUnloading() {
    pointers_.clear();
    selected_.Reset();
}

std::vector<Canvas*> UiSystem::WorldCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : RootCanvases(false))
        if (!c->IsScreenSpace()) out.push_back(c);
    return out;
}

// Batches stay in painting order here: merging compares bounds in pixels, and a world canvas has
// positions in world units.
void UiSystem::BuildCanvasMesh(Canvas& canvas, UiMesh& mesh) {
    std::vector<Item> items;
    Walk(canvas.GetEntity(), std::nullopt, true, items, &mesh, 1);
}

void UiSystem::BuildScreenMesh(UiMesh& mesh) {
    World::Scope scope(GetWorld());
    std::vector<Item> items;
    for (Canvas* canvas : RootCanvases(true))
        Walk(canvas->GetEntity(), std::nullopt, true, items, &mesh, 1);
    // Overlay labels go in after the canvases, so they lie on top, and before merging, so they can
    // share batches too.
    AppendOverlay(mesh);
    mesh.MergeBatches();
}

}  // namespace engine
