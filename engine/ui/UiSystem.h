#pragma once
// The interface of one world, also without a window: lays out every canvas once per frame,
// sends pointers (each finger and the mouse) to the controls under them front to back, keeps
// the control being edited, and builds the triangles the renderer draws. Tests use it headless
// to press buttons, type into fields and read texts.
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/WorldSystem.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Canvas;
class Graphic;
class OnScreenKeyboard;

class UiSystem : public WorldSystem {
public:
    // How far a pressed pointer must move before it drags rather than clicks (pixels).
    float dragThreshold = 10;

    void OnInputPoll() override;
    void OnEndOfFrame() override;
    void OnSceneUnloading() override;

    // Lays out every canvas now (also done every frame). A canvas whose tree did not change
    // since its last pass only lays out its containers and fitters again.
    void RefreshLayout();
    // Whole passes and passes left out, canvas by canvas, since the world began.
    int LayoutsRebuilt() const { return layoutsRebuilt_; }
    int LayoutsSkipped() const { return layoutsSkipped_; }
    // The graphics under a screen point, front first.
    std::vector<Graphic*> RaycastAll(Vec2 screenPoint);
    Graphic* Raycast(Vec2 screenPoint);
    // Whether a pointer (-1 the mouse, else a finger) is over a control now.
    bool IsPointerOverUi(int pointerId = -1) const;

    // The control that keys and typed text go to (an input field being edited).
    Component* Selected() const { return selected_.Get(); }
    void SetSelected(Component* component);

    // Every screen canvas in drawing order, then the overlay and the on-screen keyboard.
    void BuildScreenMesh(UiMesh& mesh);
    // The canvases placed in the world, for the cameras to draw.
    std::vector<Canvas*> WorldCanvases();
    void BuildCanvasMesh(Canvas& canvas, UiMesh& mesh);

    // Immediate-mode overlay of this frame.
    void AddOverlay(OverlayCommand command) { overlay_.push_back(std::move(command)); }
    const std::vector<OverlayCommand>& OverlayCommands() const { return overlay_; }
    std::shared_ptr<OnScreenKeyboard> keyboard;

private:
    struct Pointer {
        PointerEventData data;
        bool known = false;
    };
    struct Item {
        Graphic* graphic;
        std::optional<Rect> clip;
        bool blocks;
    };
    std::vector<Canvas*> RootCanvases(bool screenOnly);
    void CollectItems(std::vector<Item>& items);
    void Walk(Entity& e, std::optional<Rect> clip, bool blocks, std::vector<Item>& items,
              UiMesh* mesh, float alpha);
    void ProcessPointer(int id, Vec2 position, bool pressed, bool released, bool held, bool hovers,
                        Vec2 scroll);
    void Hover(Pointer& p, Entity* hit);
    void UpdateKeyboard();
    void AppendOverlay(UiMesh& mesh);

    std::map<int, Pointer> pointers_;
    int layoutsRebuilt_ = 0;
    int layoutsSkipped_ = 0;
    Ref<Component> selected_;
    std::vector<OverlayCommand> overlay_;
};

// Looks up interface objects by name and operates them the way a player does, through the same
// pointer path (for tests and scripted runs). Each action steps the world.
class UiDriver {
public:
    explicit UiDriver(World& world, double frameTime = 1.0 / 60.0)
        : world_(world), dt_(frameTime) {}
    // Presses and releases the mouse over the centre of the named object; false when it is not
    // shown or something else lies on top of it.
    bool Click(std::string_view nameOrPath);
    bool ClickAt(Vec2 screenPoint);
    // Clicks the field, types the text and presses Enter.
    bool Type(std::string_view fieldName, std::string_view text, bool submit = true);
    // The visible text of the object (or of the first text below it); empty if none.
    std::string ReadText(std::string_view nameOrPath);
    // The centre of the object's rectangle on the screen.
    std::optional<Vec2> CentreOf(std::string_view nameOrPath);
    // Whether a click at the object's centre would reach it (or something below it).
    bool IsReachable(std::string_view nameOrPath);
    Entity* Find(std::string_view nameOrPath);
    void Step(int frames = 1);

private:
    World& world_;
    double dt_;
};

}  // namespace engine
