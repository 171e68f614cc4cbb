#pragma once
// A view into the world: field of view, clip planes, the layers it shows, where on the screen
// (or into which render target) it draws and in which order. Converts between world points,
// viewport points (0..1 with depth) and screen pixels (origin bottom left) both ways, also
// without a window.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Ray.h"
#include "engine/render/Texture.h"

namespace engine {

TR_ENUM(CameraClearFlags, int, Skybox = 0, SolidColor, Depth, Nothing)

class Camera : public Component {
    TR_COMPONENT(Camera, Component)
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;  // lower draws first
    LayerMask cullingMask = LayerMask::Everything();
    bool DrawsLayer(int layer) const { return cullingMask.Contains(layer); }
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    Vec4 rect{0, 0, 1, 1};  // the part of the screen or target it draws into (x, y, w, h)
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height
    AssetRef<RenderTexture> targetTexture;

    static void Reflect(TypeBuilder<Camera>& t) {
        t.Field("fieldOfView", &Camera::fieldOfView)
            .Field("nearClipPlane", &Camera::nearClipPlane)
            .Field("farClipPlane", &Camera::farClipPlane)
            .Field("depth", &Camera::depth)
            .Field("cullingMask", &Camera::cullingMask)
            .Field("clearFlags", &Camera::clearFlags)
            .Field("backgroundColor", &Camera::backgroundColor)
            .Field("rect", &Camera::rect)
            .Field("orthographic", &Camera::orthographic)
            .Field("orthographicSize", &Camera::orthographicSize)
            .Field("targetTexture", &Camera::targetTexture);
    }

    // The enabled camera on an active object tagged "MainCamera" (the first one).
    static Camera* Main();
    // Enabled cameras on active objects, in drawing order.
    static std::vector<Camera*> AllCameras();

    void SetTargetTexture(std::shared_ptr<RenderTexture> target);
    // Size of the area drawn into, in pixels.
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;
    // The area in screen (or target) pixels.
    Vec4 PixelRect() const;

    Mat4 WorldToCameraMatrix() const;
    Mat4 ProjectionMatrix() const;
    Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    // x and y in 0..1 across the camera's area, z the distance in front of the camera.
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    // x and y in pixels, z the distance in front of the camera.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
    // From the near plane through the point, along the view.
    Ray ViewportPointToRay(const Vec3& viewport) const;
    Ray ScreenPointToRay(const Vec3& screen) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
