#pragma once
// The root of a tree of interface controls. A screen canvas covers the screen: its rectangle is
// the screen size divided by the scale factor, and its Transform maps canvas units to screen
// pixels. With ScaleWithScreenSize the scale factor follows the reference resolution, blending
// between matching the width (0) and the height (1).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Enums.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"

namespace engine {

class RectTransform;

TR_ENUM(CanvasRenderMode, int, ScreenSpaceOverlay = 0, ScreenSpaceCamera, WorldSpace)
TR_ENUM(CanvasScaleMode, int, ConstantPixelSize = 0, ScaleWithScreenSize)

class Canvas : public Component {
    TR_COMPONENT(Canvas, Component)
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ConstantPixelSize;
    float scaleFactor = 1;  // with ConstantPixelSize
    Vec2 referenceResolution{800, 600};
    float matchWidthOrHeight = 0;
    // Screen-camera canvases keep the camera that touch tests convert points with.
    Ref<Camera> worldCamera;

    static void Reflect(TypeBuilder<Canvas>& t) {
        t.Field("renderMode", &Canvas::renderMode)
            .Field("sortingOrder", &Canvas::sortingOrder)
            .Field("scaleMode", &Canvas::scaleMode)
            .Field("scaleFactor", &Canvas::scaleFactor)
            .Field("referenceResolution", &Canvas::referenceResolution)
            .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
            .Field("worldCamera", &Canvas::worldCamera);
    }

    // The factor from canvas units to screen pixels.
    float ScaleFactor() const;
    bool IsScreenSpace() const { return renderMode != CanvasRenderMode::WorldSpace; }
    bool IsRootCanvas() const;
    // Covers the screen (screen canvases at the root only).
    void UpdateRoot();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    // Whether the tree under this root needs a whole layout pass: something that places or
    // sizes controls other than by its own position changed since the last one (a size, an
    // anchor or pivot, a control added, removed or moved to another parent, a container or
    // fitter shown or hidden, the screen).
    bool LayoutDirty() const { return layoutDirty_; }
    void MarkLayoutDirty() { layoutDirty_ = true; }
    // After a whole pass: the controls with a container or a fitter, which are laid out again
    // every frame (their texts and children may change without telling anyone).
    void LayoutDone(std::vector<Ref<RectTransform>> laidOut);
    const std::vector<Ref<RectTransform>>& LaidOut() const { return laidOut_; }

private:
    bool layoutDirty_ = true;
    std::vector<Ref<RectTransform>> laidOut_;
};

}  // namespace engine
