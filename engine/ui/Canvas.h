#pragma once
// The root of a tree of interface controls. A screen canvas covers the screen: its rectangle is
// the screen size divided by the scale factor, and its Transform maps canvas units to screen
// pixels. With ScaleWithScreenSize the scale factor follows the reference resolution, blending
// between matching the width (0) and the height (1).
#include "engine/core/Component.h"
#include "engine/core/Enums.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"

namespace engine {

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
};

}  // namespace engine
